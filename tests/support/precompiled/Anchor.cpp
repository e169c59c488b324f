// The source the tests' shared precompiled headers are built beside (see tests/CMakeLists.txt).
