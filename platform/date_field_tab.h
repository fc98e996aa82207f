#pragma once
// A date field that Tab leaves: Qt's date fields take Tab to step from day to month to
// year, which traps a user who tabs through a dialog. Typing the digits and the arrow
// keys still move through the day, month and year.

class QDateTimeEdit;

namespace platform {

// Tab and Shift+Tab move the focus to the next or previous control of the window's tab order.
void tabLeavesDateField(QDateTimeEdit* field);

}  // namespace platform
