#pragma once
// The secrets this program itself holds or has been given: the password typed at sign-in, the proxy
// key, the session token, and the tokens and cookies replies gave it. The log hides each of them by
// its value wherever it stands in a line, whatever shape surrounds it (LogRedaction.h), so that a
// secret the shape rules cannot tell from prose still never reaches the log.
//
// Remember a value where the program takes it in, before anything may log it. Any thread may call
// these. A value is never forgotten (hiding a value no longer in use does no harm); the last
// kMostRemembered distinct values are kept. Values shorter than kShortestRemembered bytes of UTF-8,
// and words that hold no credential ("none", "true", "null"), are not remembered: they would hide
// ordinary text and protect nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QStringView>

namespace quillmoor::platform {

constexpr qsizetype kShortestRemembered = 4;
constexpr qsizetype kMostRemembered = 64;

void rememberSecret(QStringView value);
void rememberSecret(QByteArrayView utf8Value);
// The value of every cookie a reply sets (its "Set-Cookie" header lines).
void rememberSetCookies(const QList<QPair<QByteArray, QByteArray>>& replyHeaders);
// Tests only: forgets every value remembered.
void forgetSecretsForTests();

}  // namespace quillmoor::platform
