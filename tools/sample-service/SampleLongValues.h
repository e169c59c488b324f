#pragma once
// Served texts longer than anyone types, with no place to break between words: what a careless
// import or a hostile sign-up can leave in the service's records, for the screens to show within
// their width.

#include <QJsonArray>
#include <QString>

namespace quillmoor::sample {

// An e-mail address of 93 characters, a tracking number of 200 and a name of 1,000 letters, none
// with a space or a hyphen.
QString longEmail();
QString longTrackingNumber();
QString longName();

// The lists with their first record (for the users, the first artist after the sample
// administrator) given such texts in every text the screens show: names, e-mail address, tracking
// number, courier, item type, notes, order number ("POD-" and a tracking number's length for a print
// order), pet name, bio, skills and the like.
QJsonArray withLongUserValues(QJsonArray users);
QJsonArray withLongOrderValues(QJsonArray orders);
QJsonArray withLongPrintOnDemandValues(QJsonArray orders);
QJsonArray withLongItemValues(QJsonArray items);

}  // namespace quillmoor::sample
