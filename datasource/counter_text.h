// The print run's counter stepping, over the counter text stepping.
#pragma once

#include "datasource/counter/counter_text.h"

// The print run's form: the value after `amount` more labels.
AString AdvanceCounterValue(const AString& value, int amount, int base, bool rollover, const AString& limit,
                            const AString& reset, int* rolledOver = nullptr);
