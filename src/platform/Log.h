#pragma once
// One line per event on standard output, e.g. log::line(u"🔄 [Order Polling] Started …"_s).
// Never pass a password, the proxy key or a session token. Whatever is passed goes through the one
// redaction rule first (LogRedaction.h): secrets in reply bodies, header lines and addresses are
// written as "<redacted>", and the sink sees the lines as written.
//
// The calls only queue their lines: one writer thread of the log's own checks and writes them, in
// the order the calls were made (from whichever thread), so that neither the check of a long body
// nor a slow standard output ever holds the caller. Queued texts are shared, not copied. The writer
// runs behind the window while the program runs; from the end's start (programEnds()) a writer at
// the program's own priority writes the rest. What is
// queued is written before the program ends (or at flush()); the end waits for it 7 s at most,
// however slowly it goes (so the process ends within 10 s of SIGTERM or Ctrl+Q): what is not written
// by then is dropped, never written unredacted, and the log's last line says how many lines and
// bytes ("⚠️ [Log] … dropped"). A line that ends as a known secret begins is held back (with those
// after it) until the secret's rest follows or is known not to, for a moment at most (LineJoin,
// LogRedaction.h).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillmoor::log {

void line(const QString& text);
// Several lines in one write: the same output as line() for each, in order, at a fraction of the
// cost for long runs (the conversion of a large order list writes one line per order).
void lines(const QStringList& texts);
// Lines already in UTF-8, each ended by a line feed, in one write.
void block(const QByteArray& utf8Lines);
// One line made of `head` and `rest`, both valid UTF-8, written as they are (but for what the
// redaction hides): a reply body of megabytes goes out without being decoded and encoded again, and
// is copied only when it holds a secret.
void utf8Line(const QByteArray& head, const QByteArray& rest);

// Returns once everything logged before the call is written to standard output.
void flush();

// The program's end has started (platform::noteProgramEnding calls it, on the thread that notes
// it): from now on what is queued is written by a thread at the program's own priority, since the
// end waits for it. Called on a thread behind the window it does nothing (the end's thread hands
// over at exit at the latest).
void programEnds();

// Tests may divert the lines (in addition to standard output) to a sink of their own. While a sink
// is set, each call writes its lines (and the sink sees them) before it returns, on the caller's
// thread, which may be any: the background worker writes the lines it makes (a long reply's body).
using Sink = void (*)(const QString& text, void* context);
void setSink(Sink sink, void* context);

}  // namespace quillmoor::log
