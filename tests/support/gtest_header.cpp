// The program that carries the test programs' shared precompiled GoogleTest header
// (cmake/test_programs.cmake). It has no tests; it is built, never run.
