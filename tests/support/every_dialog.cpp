/*
 * Lists a maker for each dialog, built as a child of the main window, for tests that loop over
 * dialogs by name. stackPages and reveal let such a test reach every page of a window that shows
 * pages one at a time: first list the pages, then reveal each in turn.
 */
#include "tests/support/every_dialog.h"

#include <QApplication>
#include <QStackedWidget>

#include "ledger/About.h"
#include "ledger/FMoreInfo.h"
#include "ledger/Formopt.h"
#include "ledger/fBeleg.h"
#include "ledger/fChooseKat.h"
#include "ledger/fMain.h"
#include "ledger/fPersonenVerw.h"
#include "ledger/fRenameKonto.h"
#include "ledger/fSearch.h"
#include "ledger/fSplittbuchung.h"
#include "ledger/fVorlage.h"
#include "output/fDrucken.h"
#include "output/fExport.h"
#include "output/fPreview.h"
#include "output/fPrintHTML.h"
#include "output/fZeitber.h"
#include "store/FSelectAdir.h"
#include "store/qk_Input_fmx.h"

namespace testing_dialogs {

// Each maker captures the window by reference, so the window must outlive the makers and every
// dialog they make. TF_Beleg receives the window as both of its arguments.
std::vector<DialogMaker> everyDialog(ledger::TFrm_Main& w) {
    return {
        {"TF_Beleg", [&w] { return std::make_unique<ledger::TF_Beleg>(&w, &w); }},
        {"TF_Splittbuchung", [&w] { return std::make_unique<ledger::TF_Splittbuchung>(&w); }},
        {"TF_Vorlage", [&w] { return std::make_unique<ledger::TF_Vorlage>(&w); }},
        {"TF_Personen", [&w] { return std::make_unique<ledger::TF_Personen>(&w); }},
        {"TF_RenameKonto", [&w] { return std::make_unique<ledger::TF_RenameKonto>(&w); }},
        {"TF_Search", [&w] { return std::make_unique<ledger::TF_Search>(&w); }},
        {"Tfrm_options", [&w] { return std::make_unique<ledger::Tfrm_options>(&w); }},
        {"TF_About", [&w] { return std::make_unique<ledger::TF_About>(&w); }},
        {"TF_MoreInfo", [&w] { return std::make_unique<ledger::TF_MoreInfo>(&w); }},
        {"TF_ChooseKat", [&w] { return std::make_unique<ledger::TF_ChooseKat>(&w); }},
        {"TF_Drucken", [&w] { return std::make_unique<output::TF_Drucken>(&w); }},
        {"TF_Export", [&w] { return std::make_unique<output::TF_Export>(&w); }},
        {"TF_Preview", [&w] { return std::make_unique<output::TF_Preview>(&w); }},
        {"TF_PrintMail", [&w] { return std::make_unique<output::TF_PrintMail>(&w); }},
        {"TF_Zeitbereich", [&w] { return std::make_unique<output::TF_Zeitbereich>(&w); }},
        {"TF_SelectADir", [&w] { return std::make_unique<store::TF_SelectADir>(&w); }},
        {"TqkInput", [&w] { return std::make_unique<store::TqkInput>(&w); }},
    };
}

QList<QWidget*> stackPages(QWidget& window) {
    // The window comes first, so a window without stacks still yields one page.
    QList<QWidget*> pages{&window};
    // findChildren searches all descendants, so pages of nested stacks are listed too, after their
    // enclosing stack's pages.
    for (const QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
        for (int i = 0; i < stack->count(); ++i)
            pages << stack->widget(i);
    }
    return pages;
}

void reveal(QWidget* page) {
    // Walks from the page up to the top-level widget and sets each stack on the way to the child
    // on that path, so a page inside nested stacks becomes visible at every level.
    for (QWidget* child = page; child && child->parentWidget(); child = child->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
            stack->setCurrentWidget(child);
    }
    // Lets the show and layout events of the new current pages run before the caller inspects
    // them.
    QApplication::processEvents();
}

}  // namespace testing_dialogs
