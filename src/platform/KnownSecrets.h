#pragma once
// The secrets this program itself holds or has been given: the password typed at sign-in, the proxy
// key, the session token, and the tokens and cookies replies gave it. The log hides each of them by
// its value wherever it stands in a line, whatever shape surrounds it (LogRedaction.h), so that a
// secret the shape rules cannot tell from prose still never reaches the log.
//
// Remember a value where the program takes it in, before anything may log it. Any thread may call
// these. The secrets the program holds itself (rememberSecret: the password typed, the proxy key, the
// session token) are never forgotten, however many values replies bring; those replies set
// (rememberSetCookies: a cookie a load balancer renews with every answer) have a room of their own,
// the last kMostSeen distinct ones (hiding an older one would do no harm, but the room must end).
// Each call makes what the log matches again once, whatever it brings (a reply setting 4,000 new
// cookies costs its caller about a millisecond, bench/bench_redaction), and returns with it in place:
// no line written after it shows what it brought.
// Values shorter than kShortestRemembered bytes of UTF-8, and words that hold no credential ("none",
// "true", "null"), are not remembered: they would hide ordinary text and protect nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QStringView>

namespace quillmoor::platform {

constexpr qsizetype kShortestRemembered = 4;
constexpr qsizetype kMostSeen = 64;

// A secret the program holds itself: never forgotten.
void rememberSecret(QStringView value);
void rememberSecret(QByteArrayView utf8Value);
// The value of every cookie a reply sets (its "Set-Cookie" header lines), in the room of those seen:
// call it once for a reply.
void rememberSetCookies(const QList<QPair<QByteArray, QByteArray>>& replyHeaders);
// Tests only: forgets every value remembered.
void forgetSecretsForTests();

}  // namespace quillmoor::platform
