/*
 * Runs the options dialog. On creation it fills the style list from the resources folder and the
 * printer list from the platform, loads the check boxes and currency from the settings file, and
 * shows the options page that was current last time. The tree's current item selects the page of
 * nb1 whose object name matches the item's text. The style button applies and writes the chosen
 * style at once. OK writes the payee column, currency, printer and last-row settings, copies them
 * into the store globals, and closes with the ok result even when the file could not be written,
 * after showing an error.
 */
#include "ledger/Formopt.h"

#include <QDir>
#include <algorithm>

#include "ledger/fMain.h"
#include "platform/ini_file.h"
#include "platform/interaction.h"
#include "platform/sanitize.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString OptionsSection = QStringLiteral("Optionen");
const QString PrintSection = QStringLiteral("Drucken");
const QString PrinterKey = QStringLiteral("ActivePrinter");
const QString DefaultCurrency = QStringLiteral("€");

const QString SettingsNotSaved = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.");

}  // namespace

QStringList OfferedStyleFiles() {
    const QDir resources(store::ResourcesDir);
    QStringList offered;
    for (const QString& name : resources.entryList({QStringLiteral("*.style")}, QDir::Files, QDir::Name))
        if (!ExcludedStyles.contains(name))
            offered << name;
    return offered;
}

Tfrm_options::Tfrm_options(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    setFixedSize(size());
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(bnChangeDesign, &QPushButton::clicked, this, [this] { bnChangeDesignClick(); });
    connect(bnOK, &QPushButton::clicked, this, [this] { bnOKClick(); });
    connect(bnESC, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void Tfrm_options::FormCreate() {
    placeBottomButtons(Panel6, {bnOK, bnESC});

    cbMenuDesign->clear();
    cbMenuDesign->addItems(OfferedStyleFiles());
    // A stored style that is not in the list leaves no item selected (index -1), and
    // bnChangeDesignClick then does nothing.
    cbMenuDesign->setCurrentIndex(cbMenuDesign->findText(store::StyleFile, Qt::MatchFixedString | Qt::MatchCaseSensitive));

    const platform::IniFile settings(store::SettingsFile);
    fillPrinters(settings);
    selectLastPage(settings);

    cbShowEmpf->setChecked(settings.readBool(OptionsSection, QStringLiteral("ShowEmpf"), true));
    cbRestoreLastLine->setChecked(settings.readBool(OptionsSection, QStringLiteral("RestoreLastLine"), false));
    const QString currency = settings.readString(OptionsSection, QStringLiteral("Waehrung"), DefaultCurrency);
    // A stored empty currency falls back to the euro sign, just as a missing key does.
    edWaehrung->setText(currency.isEmpty() ? DefaultCurrency : currency);
}

// The default for the stored key is the active printer if it is still installed, otherwise the
// first printer. A stored name that is installed also becomes store::ActivePrinter. A stored name
// that is no longer installed makes indexOf return -1, so the first entry is selected. With no
// printers the list stays empty and nothing else changes.
void Tfrm_options::fillPrinters(const platform::IniFile& settings) {
    const QStringList printers = platform::ui().printerNames();
    cbPrinter->clear();
    if (printers.isEmpty())
        return;
    const QString current = printers.contains(store::ActivePrinter) ? store::ActivePrinter : printers.first();
    const QString saved = settings.readString(PrintSection, PrinterKey, current);
    if (printers.contains(saved))
        store::ActivePrinter = saved;
    cbPrinter->addItems(printers);
    cbPrinter->setCurrentIndex(std::max(0, int(printers.indexOf(saved))));
}

void Tfrm_options::selectLastPage(const platform::IniFile& settings) {
    // The last page is stored under its own section and key and defaults to "Allgemein". A name
    // that no top-level item carries falls back to the first item.
    const QString page =
        settings.readString(QStringLiteral("Options"), QStringLiteral("LastOption"), QStringLiteral("Allgemein"));
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < TreeView1->topLevelItemCount() && !item; ++i)
        if (TreeView1->topLevelItem(i)->text(0) == page)
            item = TreeView1->topLevelItem(i);
    TreeView1->setCurrentItem(item ? item : TreeView1->topLevelItem(0));
    TreeView1Change();  // also when the item was current already
}

void Tfrm_options::TreeView1Change() {
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item)
        return;
    QString name = item->text(0);
    // The tree shows the umlaut, while the page's object name is spelt "Waehrung". A text that
    // matches no direct child of nb1 leaves the page unchanged.
    if (name == QStringLiteral("Währung"))
        name = QStringLiteral("Waehrung");
    if (QWidget* page = nb1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        nb1->setCurrentWidget(page);
}

void Tfrm_options::bnChangeDesignClick() {
    // Without a chosen style there is nothing to apply or store.
    if (cbMenuDesign->currentIndex() < 0)
        return;
    const QString name = cbMenuDesign->currentText();
    ApplyStyle(name);
    if (!store::WriteIniString(QStringLiteral("Design"), QStringLiteral("Menu"), name))
        platform::showError(this, store::SettingsNotWrittenMessage(SettingsNotSaved));
}

void Tfrm_options::bnOKClick() {
    platform::IniFile settings(store::SettingsFile);
    settings.writeBool(OptionsSection, QStringLiteral("ShowEmpf"), cbShowEmpf->isChecked());
    store::ShowEmpf = cbShowEmpf->isChecked();

    // Stored as typed; only a pasted line break could not survive the settings file.
    const QString currency = platform::lineBreaksToBlank(edWaehrung->text());
    settings.writeString(OptionsSection, QStringLiteral("Waehrung"), currency);
    store::CurrencySymbol = currency;

    // Only a listed printer is stored: a typed name that no printer has would never be found.
    const int printer = cbPrinter->findText(cbPrinter->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (printer >= 0)
        settings.writeString(PrintSection, PrinterKey, cbPrinter->itemText(printer));

    settings.writeBool(OptionsSection, QStringLiteral("RestoreLastLine"), cbRestoreLastLine->isChecked());
    store::RestoreLastLine = cbRestoreLastLine->isChecked();

    // All values are collected in the IniFile and written here in one go. The store globals are
    // already set by then, so a failed write still changes this session's settings.
    if (!settings.updateFile())
        platform::showError(this, store::SettingsNotWrittenMessage(SettingsNotSaved));
    setModalResult(platform::mrOk);
}

}  // namespace ledger
