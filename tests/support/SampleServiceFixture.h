#pragma once
// Starts the sample service in-process on 127.0.0.1 (free port) on a thread of its own, so a client
// on the test's thread never stalls the server and the other way round.

#include "SampleService.h"
#include "api/ServiceConfig.h"

#include <QThread>

#include <memory>

namespace quillmoor::test {

class SampleServiceFixture {
public:
    explicit SampleServiceFixture(sample::SampleService::Options options = {});
    ~SampleServiceFixture();
    SampleServiceFixture(const SampleServiceFixture&) = delete;
    SampleServiceFixture& operator=(const SampleServiceFixture&) = delete;

    sample::SampleService& service() { return *m_service; }
    sample::SampleService* operator->() { return m_service; }
    QString siteRoot() const { return m_service->siteRoot(); }
    // Site root and proxy key of this service, for the classes under test.
    ServiceConfig config() const;

private:
    QThread m_thread;
    sample::SampleService* m_service = nullptr;
};

// The forms a proxy may pass a reply on in, as rows of a test's data: the columns "framing" (an int,
// sample::Framing) and "gzip", and the rows "length", "chunked", "close" and "chunked, gzip".
void addReplyFormRows();
// Sends every reply of `fx` in the current row's form.
void useReplyFormOfRow(SampleServiceFixture& fx);

}  // namespace quillmoor::test
