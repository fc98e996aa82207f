#pragma once
// An editable box for the user's names (categories, payees, persons) that keeps the text
// the program put into it, letter case included, until the user types into it.
//
// When the focus leaves Qt's editable combo box, or Return is pressed in it, the box takes
// the list item that matches its text the way its completer compares, and the completer
// compares without regard to case. A stored "Wohnen:Miete" then became the list's
// "Wohnen:MIETE" on a mere click through the box. Here the completer compares exactly
// from the moment the box gets the focus until the user edits its text; from then on it
// completes as Qt's box does and may offer the list's spelling.
//
// Qt matches the list by letter case only; a name the user typed also takes the list's
// spelling when the list's own rule (the German collation, which sees "Café" with one
// letter é and "Café" with a combining accent as one name) takes it for a list item.

#include <QComboBox>

namespace platform {

class NameBox : public QComboBox {
    Q_OBJECT
public:
    explicit NameBox(QWidget* parent = nullptr);

    QStringList items() const;
    // Adds the names the list does not hold yet by its rule (see name_rule.h), in order.
    void addNames(const QStringList& names);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void compareCase(bool exactly);
    void takeListSpelling();
};

}  // namespace platform
