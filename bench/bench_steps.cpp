/*
 * Drives the real main window on a copied ledger and returns each step's time, memory or sum in a
 * map. measureSteps first points HOME at a temporary folder and fills it with the ledger, a
 * category file and person settings. It then installs a BenchInteraction so that code fills the
 * dialogs. The steps run in a fixed order on one window and on store::BookingList, so later steps
 * see the booking the new-booking step stores. Memory figures come from /proc/self/status,
 * relative to the resident size before start-up.
 */
#include "bench/bench_steps.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/bench_generator.h"
#include "bench/bench_interaction.h"
#include "ledger/balances.h"
#include "ledger/booking_record.h"
#include "ledger/booking_search.h"
#include "ledger/fBeleg.h"
#include "ledger/fMain.h"
#include "ledger/row_index_build.h"
#include "output/csv_export.h"
#include "output/evaluation_cache.h"
#include "output/fPreview.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace bench {

namespace {

double elapsedMs(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

template <typename Work>
double timed(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return elapsedMs(timer);
}

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double statusMegabytes(const char* key) {
    // Returns 0 when the file cannot be opened or the key is missing, as on systems without /proc.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// From here on VmHWM counts only what comes after.
void resetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 to clear_refs resets the process's peak resident size.
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The program's folders inside home, the ledger as the one a start-up opens.
void prepareHome(const QTemporaryDir& home, const QString& ledgerPath) {
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QDir().mkpath(home.path() + QStringLiteral("/bundle/bin"));
    store::initTools(home.path() + QStringLiteral("/bundle/bin/Kolvarent"));
    store::initData();
    const QString dataDir = store::IncludeTrailingSlash(store::DataDir);
    QFile::copy(ledgerPath, dataDir + QStringLiteral("Kolvarent.kvd"));
    platform::writeTextLines(dataDir + QStringLiteral("StdKat.dat"), categoryFileLines());
    platform::IniFile settings(store::SettingsFile);
    // Each person name is followed by \x03.
    settings.writeString(QStringLiteral("Personen"), QStringLiteral("Namen"),
                         QStringLiteral("Anna\x03"
                                        "Ben\x03"
                                        "Clara\x03"));
    settings.updateFile();
}

output::EvaluationQuery yearQuery(int year) {
    output::EvaluationQuery query;
    query.period = {QDate(year, 1, 1), QDate(year, 12, 31)};
    query.personNames = {QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Clara")};
    query.today = QDate::currentDate();
    return query;
}

// From the click on OK until the window is idle again, the file written.
double newBooking(ledger::TFrm_Main& main, BenchInteraction& interaction) {
    QElapsedTimer timer;
    // Runs inside sbOutClick once the dialog is shown. The timer starts only after the fields are
    // filled, so filling is not counted, and it is read after sbOutClick and the following
    // processEvents return.
    interaction.onModal = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
        dialog.dtp->setDate(QDate::currentDate());
        dialog.edBuchung->setPlainText(QStringLiteral("Tanken"));
        dialog.cbKat->setEditText(QStringLiteral("Auto"));
        dialog.cbUKat->setEditText(QStringLiteral("Benzin"));
        dialog.edBetrag->setText(QStringLiteral("45,10"));
        timer.start();
        dialog.bnOK->click();
        return dialog.ModalResult();
    };
    main.sbOutClick();
    QApplication::processEvents();
    return elapsedMs(timer);
}

// From the command until the dialog is shown, filled.
double openBookingDialog(ledger::TFrm_Main& main, BenchInteraction& interaction) {
    QElapsedTimer timer;
    double opened = 0;
    // Called when the dialog is shown: records the time since the command and cancels, so no
    // booking is stored.
    interaction.onModal = [&](QDialog&) {
        opened = elapsedMs(timer);
        return int(platform::mrCancel);
    };
    timer.start();
    main.sbOutClick();
    return opened;
}

// Read, row index, highest ID and balances, as opening a ledger does. Freeing the list
// afterwards is no part of opening it, so it is not timed.
double openLedger(const QString& ledgerPath) {
    // Declared outside the timed lambda, so their destruction when the function returns is not
    // counted.
    store::TcsvList list;
    store::TRowIndex index;
    return timed([&] {
        list.ReadcsvFile(ledgerPath, store::StdFieldNames);
        ledger::buildRowIndex(index, list, QStringLiteral("Datum"));
        ledger::highestId(list, 0);
        ledger::writeBalances(list, ledger::computeBalances(list, QDate::currentDate()).running);
    });
}

}  // namespace

std::map<QString, double> measureSteps(const QString& ledgerPath, int year) {
    std::map<QString, double> results;
    QTemporaryDir home;
    prepareHome(home, ledgerPath);
    // A reference is kept before ownership moves to setInteraction, so the steps can still set
    // onModal.
    auto owned = std::make_unique<BenchInteraction>();
    BenchInteraction& interaction = *owned;
    platform::setInteraction(std::move(owned));

    // Every MB figure is taken from this resident size, measured before the window exists.
    const double baseline = statusMegabytes("VmRSS");
    std::unique_ptr<ledger::TFrm_Main> main;
    results["start-up"] = timed([&] {
        // The style setting is read before the window is built, in the same order as main.
        ledger::ReadStyleFileSetting();
        main = std::make_unique<ledger::TFrm_Main>();
        main->show();
        QApplication::processEvents();
    });
    results["steady MB"] = statusMegabytes("VmRSS") - baseline;
    results["start-up peak MB"] = statusMegabytes("VmHWM") - baseline;

    output::CategoryEntries entries = output::mainCategoryEntries(store::CategoryList.items());
    output::EvaluationQuery query = yearQuery(year);
    output::EvaluationCache evaluations;
    results["evaluation"] = timed([&] {
        // Kept beside the times so that runSize's plain and ledger cents for the same year can be
        // compared with it.
        results["evaluation cents"] = double(evaluations.run(*store::BookingList, entries, query).result->totalCents);
    });
    // Only the person changes, on the same EvaluationCache object as the first run.
    query.person = QStringLiteral("Anna");
    results["evaluation again"] = timed([&] { evaluations.run(*store::BookingList, entries, query); });

    results["enter page"] = timed([&] {
        main->bnAuswClick();
        QApplication::processEvents();
    });
    // The whole period in the window: what the run and its views take beyond the
    // page as it was, at the peak.
    const double peakBeforeReset = statusMegabytes("VmHWM");
    // The period is chosen before the reset and the timer, so only the update is counted.
    main->cbTime->setCurrentIndex(main->cbTime->findText(QStringLiteral("Ganzer Zeitraum")));
    // peakBeforeReset was taken before this, so "peak MB" can take the larger of both peaks at the
    // end.
    resetPeak();
    const double beforeWholePeriod = statusMegabytes("VmRSS");
    results["whole period"] = timed([&] {
        main->bnUpdateClick();
        QApplication::processEvents();
    });
    // The peak since the reset minus the resident size just before the update.
    results["whole period MB"] = statusMegabytes("VmHWM") - beforeWholePeriod;
    main->bnBuchungClick();

    // The cancelled dialog comes first, so only the next step adds a booking, which the searches,
    // the export and the preview then include.
    results["open dialog"] = openBookingDialog(*main, interaction);
    results["new booking"] = newBooking(*main, interaction);

    // A word most bookings lack, and a digit nearly every shown value holds.
    results["search word"] = timed([&] { ledger::searchBookings(*store::BookingList, "miete", ledger::SearchExpense); });
    results["search digit"] = timed([&] { ledger::searchBookings(*store::BookingList, "8", ledger::SearchExpense); });

    const QString exportPath = home.filePath(QStringLiteral("export.csv"));
    results["csv export"] = timed([&] { platform::writeTextLines(exportPath, output::BookingExportLines(u';')); });

    // Set before the preview is created: the booking list for the evaluated year.
    store::PrintType = store::TPrintType::Buchungsliste;
    store::PrintFromDate = QDateTime(QDate(year, 1, 1), QTime(0, 0));
    store::PrintToDate = QDateTime(QDate(year, 12, 31), QTime(0, 0));
    std::unique_ptr<output::TF_Preview> preview;  // its creation counts the pages and draws page 1
    results["print preview"] = timed([&] { preview = std::make_unique<output::TF_Preview>(main.get()); });
    // Freed before the final peak reading; VmHWM still holds the peak reached while it was
    // created.
    preview.reset();

    results["peak MB"] = std::max(peakBeforeReset, statusMegabytes("VmHWM")) - baseline;
    // The window is closed and freed before "open" reads the ledger again into a list of its own.
    main->close();
    main.reset();
    results["open"] = openLedger(ledgerPath);
    return results;
}

}  // namespace bench
