#include "TestMain.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>

namespace quillmoor::test {

namespace {

// Filled while the program's objects are initialised, before main().
std::vector<RegisteredTest>& registry() {
    static std::vector<RegisteredTest> tests;
    return tests;
}

// The file's name without its folder and extension ("tests/ui/tst_x.cpp" → "tst_x"), kept for the
// program's life.
const char* baseName(const char* path) {
    QByteArray name(path);
    name = name.mid(name.lastIndexOf('/') + 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot > 0)
        name.truncate(dot);
    static std::vector<QByteArray> names;
    names.push_back(name);
    return names.back().constData();
}

bool names(const char* given, const char* name) {
    // Either the file's name or the lone program's name, "<area>_<file>".
    const size_t length = std::strlen(given);
    const size_t nameLength = std::strlen(name);
    if (length == nameLength)
        return std::strcmp(given, name) == 0;
    return length > nameLength && given[length - nameLength - 1] == '_' &&
           std::strcmp(given + length - nameLength, name) == 0;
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
            std::fprintf(stderr, " %s", test.name);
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
