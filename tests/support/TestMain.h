#pragma once
// The tests of an area are built into one program (tests/CMakeLists.txt), and CTest runs each test
// class in a process of its own: `<program> <test>` followed by QTest's own arguments, where <test> is
// what the class's lone program was called, e.g. `ui_tests ui_tst_printondemand -maxwarnings 0`. A test
// file ends with QUILLMOOR_TEST_MAIN(TestClass), or QUILLMOOR_GUILESS_TEST_MAIN(TestClass) for a class
// that needs no widgets, where a program of its own would end with QTEST_MAIN or QTEST_GUILESS_MAIN.
// The program compiles its test files in batches, so each file keeps everything after its includes in
// a namespace named after the file (`namespace tst_json { ... }`, closed before its moc include); a
// Q_DECLARE_METATYPE of a type of the file goes between two parts of it, at global scope.

#include <QByteArray>
#include <QTest>

#include <vector>

namespace quillmoor::test {

enum class TestApplication { core, widgets };
using TestRun = int (*)(int argc, char** argv);

struct RegisteredTest {
    QByteArray name;  // the source file's name without its folder and extension, e.g. "tst_json"
    TestApplication application;
    TestRun run;
};

// Adds the test class of `sourceFile` (__FILE__) to the program. Returns true.
bool registerTestClass(const char* sourceFile, TestApplication application, TestRun run);

// The class `argv[1]` names ("ui_tst_printondemand" or "tst_printondemand"), and the arguments to
// run it with: argv[0] as its lone program's path (so the application's name is the same), then
// QTest's arguments. Null, after a usage message, when argv[1] names none.
const RegisteredTest* findRegisteredTest(int argc, char** argv, std::vector<char*>& arguments);

// The program's log (a line per request, whole reply bodies) is not the test's report: a failing
// class would otherwise print megabytes into CTest's output. Standard output, where the log writes,
// goes to <build>/test-logs/<test>.log (made afresh each run), and QTest's report to where standard
// output went: `arguments` gets "-o" to it, or has its "-o -…" pointed there. A test that captures
// standard output (StdoutCapture) still reads the log's lines. With QUILLMOOR_TEST_LOG=1 the log
// stays in the report, as the program writes it. Returns the log file's path; empty when the log
// stays on standard output.
QByteArray setLogAside(const char* testName, std::vector<char*>& arguments);
// After the class ran: on a failure, where its log is (on the report's output).
void pointToLogAside(const QByteArray& path, int result);

// Runs the test class as QTest::qExec does, with the platform's messages that say nothing about what
// a test checks left out of its report: the offscreen platform's warning at every window whose size
// hints change ("This plugin does not support propagateSizeHints()", a hundred lines in a screen's
// class).
int runTestClass(QObject* testObject, int argc, char** argv);

}  // namespace quillmoor::test

#define QUILLMOOR_TEST_CLASS_(TestObject, application)                                                   \
    namespace {                                                                                          \
    const bool quillmoorRegistered##TestObject =                                                         \
        ::quillmoor::test::registerTestClass(__FILE__, application, [](int argc, char** argv) {          \
            TestObject tc;                                                                               \
            QTEST_SET_MAIN_SOURCE_PATH                                                                   \
            return ::quillmoor::test::runTestClass(&tc, argc, argv);                                     \
        });                                                                                              \
    }
#define QUILLMOOR_TEST_MAIN(TestObject) QUILLMOOR_TEST_CLASS_(TestObject, ::quillmoor::test::TestApplication::widgets)
#define QUILLMOOR_GUILESS_TEST_MAIN(TestObject) \
    QUILLMOOR_TEST_CLASS_(TestObject, ::quillmoor::test::TestApplication::core)
