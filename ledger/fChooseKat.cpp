/*
 * Lets the user tick categories and keeps the ticks through store::ChosenCategories, a
 * FieldSeparator-joined text. FormCreate builds one checkable item per CategoryList entry and
 * ticks those the stored text names. OK writes the ticks back before the dialog ends, while
 * tickedCategories reads them straight from the list. The window position is loaded at creation
 * and saved on destruction under one name.
 */
#include "ledger/fChooseKat.h"

#include <QGuiApplication>
#include <QScreen>

#include "store/data.h"
#include "store/qk_tokens.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString WindowPosName = QStringLiteral("ChooseKat");

}  // namespace

TF_ChooseKat::TF_ChooseKat(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    // bnOkClick runs before setModalResult, so ChosenCategories already holds the new ticks when
    // the caller's modal run returns.
    connect(bnOk, &QPushButton::clicked, this, [this] {
        bnOkClick();
        setModalResult(platform::mrOk);
    });
    connect(bnCancel, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

TF_ChooseKat::~TF_ChooseKat() {
    FormDestroy();
}

void TF_ChooseKat::FormCreate() {
    if (!store::LoadWindowPos(this, WindowPosName)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    for (const QString& category : store::CategoryList.items()) {
        auto* item = new QListWidgetItem(category, lbKat);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Entries whose category was deleted since find no item and are dropped.
    const int parts = store::TokenCount(store::FieldSeparator, store::ChosenCategories);
    // Tokens count from 1, and an empty one is skipped, such as the leading empty token left when
    // bnOkClick found the first item unticked. MatchFixedString compares ignoring case, and every
    // item that matches a part is ticked.
    for (int i = 1; i <= parts; ++i) {
        const QString part = store::GetToken(store::FieldSeparator, store::ChosenCategories, i);
        if (part.isEmpty())
            continue;
        for (QListWidgetItem* item : lbKat->findItems(part, Qt::MatchFixedString))
            item->setCheckState(Qt::Checked);
    }
}

void TF_ChooseKat::bnOkClick() {
    // The first item stands first without a separator; every other ticked item is
    // preceded by one, so the text begins with it when the first item is not ticked.
    QString chosen;
    for (int i = 0; i < lbKat->count(); ++i) {
        const QListWidgetItem* item = lbKat->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        chosen = i == 0 ? item->text() : chosen + store::FieldSeparator + item->text();
    }
    store::ChosenCategories = chosen;
}

void TF_ChooseKat::FormDestroy() {
    store::SaveWindowPos(this, WindowPosName);
}

// Reads the check boxes rather than ChosenCategories, so it also returns ticks that OK has not yet
// stored.
QStringList TF_ChooseKat::tickedCategories() const {
    QStringList ticked;
    for (int i = 0; i < lbKat->count(); ++i)
        if (lbKat->item(i)->checkState() == Qt::Checked)
            ticked.append(lbKat->item(i)->text());
    return ticked;
}

}  // namespace ledger
