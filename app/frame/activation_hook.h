// What else follows the program when it is activated or left for another
// (the print status window, which lives in another thread and layer): the
// main frame calls the hook, except while the program shuts down.
#pragma once

using ProgramActivationHook = void (*)(bool active);

void SetProgramActivationHook(ProgramActivationHook hook);
ProgramActivationHook GetProgramActivationHook();
