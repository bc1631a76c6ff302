// The two ways out of the program. Both give the cursor its shape back and end with status 0.
#ifndef KEVRO_VIEWER_EXIT_H
#define KEVRO_VIEWER_EXIT_H

[[noreturn]] void exit_program();
[[noreturn]] void reset_screen_and_exit();

#endif
