// Placeholder entry point until the shell lands: brings nothing up.
int main() { return 0; }
