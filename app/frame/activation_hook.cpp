/*
 * Keeps one process-wide activation hook: set replaces it, get returns it, null until set.
 */
#include "app/frame/activation_hook.h"

namespace {

ProgramActivationHook g_hook = nullptr;

}  // namespace

void SetProgramActivationHook(ProgramActivationHook hook) { g_hook = hook; }
ProgramActivationHook GetProgramActivationHook() { return g_hook; }
