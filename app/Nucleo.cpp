// The window and its handlers come here.
