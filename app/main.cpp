int main() { return 0; }  // the window comes next
