// Linked against quillmoor_core alone; the ctest check reads its dynamic dependencies.
int main() { return 0; }
