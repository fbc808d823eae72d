// Resource and control ids of the counter's Rollover dialog, which the text
// and barcode pages open; the resource script includes this file too.
#pragma once

#define IDD_ROLLOVER 209

#define IDC_RO_ROLLOVER 1420
#define IDC_RO_LIMIT_LABEL 1417
#define IDC_RO_LIMIT 1418
#define IDC_RO_RESET_LABEL 1419
#define IDC_RO_RESET 1421
#define IDC_RO_LIMIT_TIP 1530
#define IDC_RO_RESET_TIP 1529
