// The data-source panel: its template and its controls. The control numbers
// are the same on every data page, so a page that keeps some of these
// controls in its own template (the increment group) is served by the same
// routines.
#pragma once

#define IDD_DATA_SOURCE_PANEL 9300

// The data-source type combo and its caption.
#define IDC_DS_TYPE 1170
#define IDC_DS_TYPE_CAPTION 1171

// Fixed Data.
#define IDC_DS_DATA 1001
#define IDC_DS_DATA_CAPTION 1173
// A control character's name into the data (barcode pages only).
#define IDC_DS_SPECIAL_CHAR 1174

// Prompt Before Print and Choose From List.
#define IDC_DS_PROMPT_CAPTION 1372
#define IDC_DS_PROMPT 1450
#define IDC_DS_MAX_CHARS 1005
#define IDC_DS_MAX_CAPTION 1180
#define IDC_DS_MIN_CHARS 1006
#define IDC_DS_MIN_CAPTION 1181
#define IDC_DS_ALIGN_CAPTION 1167
#define IDC_DS_ALIGN 1301
#define IDC_DS_AFTER_PRINT_CAPTION 1169
#define IDC_DS_AFTER_PRINT 1302
#define IDC_DS_DEFAULT_CAPTION 1190
#define IDC_DS_DEFAULT_DATA 1018
#define IDC_DS_MIN_SPIN 1389
#define IDC_DS_MAX_SPIN 1390
#define IDC_DS_FOLDER_NOTE 1816
#define IDC_DS_LIST_FILE 1306
#define IDC_DS_LIST_FILE_CAPTION 1186
#define IDC_DS_DEFAULT_ITEM_CAPTION 1187
#define IDC_DS_DEFAULT_ITEM 1307

// Counter File.
#define IDC_DS_COUNTER_FILE 1308
#define IDC_DS_COUNTER_CAPTION 1188
#define IDC_DS_COUNTER_VALUE 1451
#define IDC_DS_COUNTER_VALUE_CAPTION 1189
#define IDC_DS_COUNTER_DESCRIPTION 1004

// Date and Time.
#define IDC_DS_CLOCK_CAPTION 1172
#define IDC_DS_CLOCK 1303
#define IDC_DS_FORMAT_CAPTION 1183
#define IDC_DS_FORMAT 1304
#define IDC_DS_OFFSET 1007
#define IDC_DS_OFFSET_SPIN 1388
#define IDC_DS_OFFSET_CAPTION 1184
#define IDC_DS_UNIT_CAPTION 1185
#define IDC_DS_UNIT 1305

// The counter's increment group: in the panel for the text page; the
// barcode page keeps its own beside the symbol's sizes, with the same numbers.
#define IDC_DS_INCREMENT 1002
#define IDC_DS_INCREMENT_CAPTION 1178
#define IDC_DS_DUPLICATES 1003
#define IDC_DS_DUPLICATES_CAPTION 1179
#define IDC_DS_INCREMENT_SPIN 1412
#define IDC_DS_DUPLICATES_SPIN 1226
#define IDC_DS_INCREMENT_BUTTON 1411
#define IDC_DS_NUMBER_BASE 1182
#define IDC_DS_NUMBER_BASE_BUTTON 1415

// Link To File.
#define IDC_DS_FILE_CAPTION 1424
#define IDC_DS_PICTURE_CAPTION 1555
#define IDC_DS_PICTURE_NOTE 1436
#define IDC_DS_USE_DEFAULT_FOLDER 1562
#define IDC_DS_BROWSE 1298
#define IDC_DS_PATH 1229
#define IDC_DS_FOLDER_FILE 1230
#define IDC_DS_FOLDER_CAPTION 1563
#define IDC_DS_FOLDER_FILE_CAPTION 1565
// "Edit...": the linked text file in the text editor.
#define IDC_DS_EDIT_FILE 1566

// Link/Expression.
#define IDC_DS_EXPRESSION_CAPTION 1808
#define IDC_DS_EXPRESSION 1678
#define IDC_DS_EXPRESSION_SPECIAL_CHAR 1675
// The insert row below the expression: "Field Name" types another field's
// name into it; "Function" would open an expression editor and "Test" try the
// expression, but the program has neither, so both leave it as it is.
#define IDC_DS_INSERT_CAPTION 1802
#define IDC_DS_FIELD_NAME 1674
#define IDC_DS_FUNCTION 1673
#define IDC_DS_TEST 1807

// Database.
#define IDC_DS_RECORDS 4
#define IDC_DS_DB_TIP 1821
// The linked key's insert row, as the expression's, shown with the box.
#define IDC_DS_KEY_FIELD_NAME 1817
#define IDC_DS_KEY_FUNCTION 1818
#define IDC_DS_KEY_TEST 1819
#define IDC_DS_KEY_INSERT_CAPTION 1820
#define IDC_DS_DB_SOURCE_CAPTION 1629
#define IDC_DS_DB_SOURCE 1630
#define IDC_DS_DB_TABLE 1631
#define IDC_DS_DB_TABLE_CAPTION 1632
#define IDC_DS_DB_COLUMN_CAPTION 1633
#define IDC_DS_DB_COLUMN 1634
#define IDC_DS_DB_KEY_CAPTION 1635
#define IDC_DS_DB_KEY 1636
#define IDC_DS_DB_ADD_SOURCE 1647
#define IDC_DS_DB_ALIGN_CAPTION 1648
#define IDC_DS_DB_ALIGN 1645
#define IDC_DS_DB_PROMPT_CAPTION 1649
#define IDC_DS_DB_PROMPT 1646
#define IDC_DS_DB_KEY_VALUE 1670
#define IDC_DS_DB_LINKED_KEY 1650
#define IDC_DS_DB_MAX 1008
#define IDC_DS_DB_MAX_SPIN 1391
#define IDC_DS_DB_MAX_CAPTION 1700

// Strings In File.
#define IDC_DS_STRINGS_CAPTION 1893
#define IDC_DS_STRINGS_PATH 1894
#define IDC_DS_STRINGS_BROWSE 1895
#define IDC_DS_STRINGS_VIEW 1896
#define IDC_DS_STRINGS_MAX_CAPTION 1897
#define IDC_DS_STRINGS_MAX 1898
#define IDC_DS_STRINGS_SEPARATOR_CAPTION 1899
#define IDC_DS_STRINGS_SEPARATOR 1900
#define IDC_DS_STRINGS_MAX_SPIN 1901
