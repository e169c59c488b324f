/*
 * Runs the sample service on a thread of its own for as long as the fixture lives, and turns its
 * address into the config the classes under test use. It also gives a test's data the reply forms
 * and applies the current row's form. The service is moved to its thread before listening there,
 * and is deleted there before the thread stops.
 */
#include "SampleServiceFixture.h"

#include <QTest>

namespace quillmoor::test {

SampleServiceFixture::SampleServiceFixture(sample::SampleService::Options options) {
    m_thread.setObjectName(QStringLiteral("sample-service"));
    m_service = new sample::SampleService(std::move(options));
    m_service->moveToThread(&m_thread);
    m_thread.start();
    quint16 port = 0;
    // Blocking queued, so `port` is set before the check below; passing 0 asks for a free port,
    // and a returned 0 means no listening.
    QMetaObject::invokeMethod(m_service, [&] { port = m_service->listen(0); }, Qt::BlockingQueuedConnection);
    if (port == 0)
        qFatal("sample service could not listen on 127.0.0.1");
}

SampleServiceFixture::~SampleServiceFixture() {
    // The server's sockets belong to the service thread: delete it there.
    QMetaObject::invokeMethod(m_service, [this] { delete m_service; }, Qt::BlockingQueuedConnection);
    // The service is already gone, so the thread stops with nothing left on it.
    m_thread.quit();
    m_thread.wait();
}

ServiceConfig SampleServiceFixture::config() const {
    return ServiceConfig{QUrl(m_service->siteRoot()), m_service->options().proxyKey};
}

void addReplyFormRows() {
    QTest::addColumn<int>("framing");
    QTest::addColumn<bool>("gzip");
    QTest::newRow("length") << int(sample::Framing::asRouted) << false;
    QTest::newRow("chunked") << int(sample::Framing::chunkedOneWrite) << false;
    QTest::newRow("close") << int(sample::Framing::closeDelimited) << false;
    QTest::newRow("chunked, gzip") << int(sample::Framing::chunkedOneWrite) << true;
}

void useReplyFormOfRow(SampleServiceFixture& fx) {
    QFETCH(int, framing);
    QFETCH(bool, gzip);
    // Casts the row's int back to the Framing it was stored from.
    fx->setReplyForm(sample::Framing(framing), gzip);
}

}  // namespace quillmoor::test
