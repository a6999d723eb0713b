// The source of a suite's own target (sa_test): building the target builds the suite's test
// program, and what the suite's folder adds to the target reaches that program.
