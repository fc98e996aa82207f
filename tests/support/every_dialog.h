#pragma once
// Every dialog of the program, made beside a main window as its command makes it, and
// the pages a window shows one at a time.

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace ledger {
class TFrm_Main;
}

namespace testing_dialogs {

struct DialogMaker {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

std::vector<DialogMaker> everyDialog(ledger::TFrm_Main& main);

// The window itself and every page of each stack in it (tab pages among them).
QList<QWidget*> stackPages(QWidget& window);
// Shows `page` by making it the current page of every stack it sits in.
void reveal(QWidget* page);

}  // namespace testing_dialogs
