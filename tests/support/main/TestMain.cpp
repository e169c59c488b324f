// The main() of an area's test program: runs the one test class its first argument names (see
// TestMain.h) in the application object a lone QTEST_MAIN program would make: a QApplication in a
// program with widgets, else a QCoreApplication.
#include "TestMain.h"

#include <QCoreApplication>

#include <ctime>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

int main(int argc, char** argv) {
    using namespace quillmoor::test;
    // Run by hand as CTest runs it: on the offscreen platform and in UTC, unless the caller says
    // otherwise (a machine without a display can then run a test class as it is).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", "UTC");
        tzset();
    }
    std::vector<char*> arguments;
    const RegisteredTest* test = findRegisteredTest(argc, argv, arguments);
    if (!test)
        return 2;
    const QByteArray log = setLogAside(argv[1], arguments);
    int count = int(arguments.size()) - 1;  // the list ends with a null
    char** values = arguments.data();
    int result = 0;
#ifdef QT_WIDGETS_LIB
    if (test->application == TestApplication::widgets) {
        QApplication app(count, values);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        result = test->run(count, values);
        pointToLogAside(log, result);
        return result;
    }
#endif
    QCoreApplication app(count, values);
    result = test->run(count, values);
    pointToLogAside(log, result);
    return result;
}
