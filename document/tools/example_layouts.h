// The sample layouts the repository ships in examples/: a shipping label, a
// product label with a picture and an asset tag with a counter, made through
// the layout document's own saving.
#pragma once

#include <string>
#include <vector>

// Writes the layouts (and the product's picture) into the folder; the paths
// of the layout files written, in order.
std::vector<std::string> WriteExampleLayouts(const std::string& folder);

// A 4 x 2 inch label at 300 dpi whose fields count up from label to label:
// three lines of text, a serial number, a 20-character Code 128 and a
// 60-character QR Code (each steps by 1). The speed benchmarks print it.
bool WriteCountingLabel(const std::string& path);
