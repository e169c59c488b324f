#pragma once
// Built-in user accounts of the sample service, in the service's wire form.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace quillmoor::sample {

// The e-mail address of the sample administrator (role admin) the sign-in endpoint accepts.
inline constexpr char16_t kSampleAdminEmail[] = u"admin@quillmoor.example";

// About fifty fictional accounts: customers, artists and administrators (among them the sample
// administrator), some blocked ("isactive" 0), some restricted artists ("isrestricted" 1), names
// starting with most letters of the alphabet plus one in Greek script and one with a digit, and
// the loose forms the service is known to send (a role in capitals, "null" texts, blank texts).
// Dates of birth are computed from `now`. Deterministic for a given `now`. Profile images are
// under `siteRoot` + "/uploads/sample/".
QJsonArray makeSampleUsers(const QDateTime& now, const QString& siteRoot = QString());

// `base` repeated until there are `count` accounts, each with a fresh "ID" (100000 + i); the copies
// after the first carry their copy's number after the name ("Iris Calloway 2") and in the e-mail
// address ("iris.calloway+2@mail.example"): the user base of a large shop.
QJsonArray repeatUsers(const QJsonArray& base, int count);

// `users` with the accounts after the first (the sample administrator) renamed with names no person
// has, each 300,000 characters long: direction controls only, one letter repeated, combining marks
// only, and "Aaron" followed by direction controls (a name that sorts among the first rows). What a
// careless or hostile sign-up can leave in the service's records.
QJsonArray withOddNames(QJsonArray users);

// The reply of GET "/api/user": {"Users": [user, …]}.
QJsonObject makeUserListReply(const QJsonArray& users);

}  // namespace quillmoor::sample
