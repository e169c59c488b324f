#include "TestMain.h"

#include <QByteArray>

#include <cstdio>

namespace quillmoor::test {

namespace {

// Filled while the program's objects are initialised, before main().
std::vector<RegisteredTest>& registry() {
    static std::vector<RegisteredTest> tests;
    return tests;
}

// The file's name without its folder and extension: "tests/ui/tst_x.cpp" → "tst_x".
QByteArray baseName(const char* path) {
    QByteArray name(path);
    name = name.mid(name.lastIndexOf('/') + 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot > 0)
        name.truncate(dot);
    return name;
}

// Either the file's name or the lone program's name, "<area>_<file>".
bool names(QByteArrayView given, const QByteArray& name) {
    return given == name || (given.endsWith(name) && given.size() > name.size() &&
                             given[given.size() - name.size() - 1] == '_');
}

}  // namespace

bool registerTestClass(const char* sourceFile, TestApplication application, TestRun run) {
    registry().push_back(RegisteredTest{baseName(sourceFile), application, run});
    return true;
}

const RegisteredTest* findRegisteredTest(int argc, char** argv, std::vector<char*>& arguments) {
    const RegisteredTest* found = nullptr;
    if (argc >= 2)
        for (const RegisteredTest& test : registry())
            if (names(argv[1], test.name))
                found = &test;
    if (!found) {
        std::fprintf(stderr, "Usage: %s <test> [QTest arguments]\nTests:", argc > 0 ? argv[0] : "tests");
        for (const RegisteredTest& test : registry())
            std::fprintf(stderr, " %s", test.name.constData());
        std::fprintf(stderr, "\n");
        return nullptr;
    }
    // argv[0] becomes the path the class's own program had: the same folder, the name given.
    static QByteArray program;
    program = QByteArray(argv[0]);
    program = program.left(program.lastIndexOf('/') + 1) + argv[1];
    arguments.clear();
    arguments.push_back(program.data());
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    return found;
}

}  // namespace quillmoor::test
