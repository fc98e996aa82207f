/*
 * Tests the category tree and payee list commands of the main window. Each test writes StdKat.dat
 * or Empfaenger.dat into the data folder without a byte order mark, starts the window and scripts
 * the input box or the question. It then presses a command and compares the tree rendered as text,
 * the selection and the file bytes. A leading UTF-8 mark in the file afterwards shows that the
 * program rewrote it; files left as written lack it. addBooking marks a category as used only in
 * memory.
 */
#include <QFile>
#include <QListWidget>
#include <QTreeWidget>

#include "platform/form.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

// The test's own writeBytes never adds these bytes, so their presence proves that the program
// wrote the file.
const QByteArray Bom("\xEF\xBB\xBF");
// The category of the opening booking that a new ledger starts with.
const QByteArray Opening("Anfangsbestand\n");

// A leaf renders as its name alone and a parent as "name[child, child]", recursively, for example
// "Auto[Benzin, Öl  Super]".
QString render(const QTreeWidgetItem* item) {
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(render(item->child(i)));
    return children.isEmpty() ? item->text(0) : item->text(0) + u'[' + children.join(u", ") + u']';
}

// Top-level items are joined with ", ". An empty tree gives an empty string.
QString render(const QTreeWidget* tree) {
    QStringList parts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        parts.append(render(tree->topLevelItem(i)));
    return parts.join(u", ");
}

// Answers the input box with `text` and OK; remembers the box's caption.
ScriptedInteraction::ModalAnswer typeInto(const QString& text, QString* caption = nullptr) {
    // The box is answered with mrOk without clicking a button. The caption is the window title,
    // which for a new sub-category is the main category's name.
    return [text, caption](QDialog& dialog) {
        auto& input = dynamic_cast<store::TqkInput&>(dialog);
        if (caption)
            *caption = input.windowTitle();
        input.edInput->setText(text);
        return int(platform::mrOk);
    };
}

// Appends a row holding only Beleg "9" and a category to the in-memory list. It is never saved and
// serves to make a category count as used.
void addBooking(const QString& category) {
    QString line;
    store::AddField(*store::BookingList, line, QStringLiteral("Beleg"), QStringLiteral("9"));
    store::AddField(*store::BookingList, line, QStringLiteral("Kategorie"), category);
    store::BookingList->DataList.append(line);
}

class MainCategories : public MainWindowFixture {
protected:
    QString categoryFile() const { return store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat"; }
    QString payeeFile() const { return store::IncludeTrailingSlash(store::DataDir) + "Empfaenger.dat"; }

    // Starts a new ledger with the given category file and shows the "Kategorien" view.
    ledger::TFrm_Main& startWithCategories(const QByteArray& lines) {
        // "Anfangsbestand" comes first, so every rendered tree starts with it.
        writeBytes(categoryFile(), Opening + lines);
        ledger::TFrm_Main& main = createMainWindow();
        main.bnKatClick();
        return main;
    }
    // The path joins main and sub with a backslash, as in "Auto\\Benzin". An ASSERT in this void
    // helper returns only from the helper, and the test goes on.
    void select(const QString& path) {
        QTreeWidgetItem* item = ledger::FindTreeItem(window().TVKat, path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        window().TVKat->setCurrentItem(item);
    }
    QString selectedPath() {
        const QList<QTreeWidgetItem*> selected = window().TVKat->selectedItems();
        return selected.isEmpty() ? QStringLiteral("<none>") : ledger::TreeItemPath(selected.first());
    }
};

TEST_F(MainCategories, SeedIsCopiedOnFirstStartAndShownAsTree) {
    // With no category file present, the window copies the seed from the resources folder byte for
    // byte.
    ASSERT_FALSE(QFile::exists(categoryFile()));
    ledger::TFrm_Main& main = createMainWindow();
    EXPECT_EQ(fileBytes(categoryFile()), fileBytes(store::IncludeTrailingSlash(store::ResourcesDir) + "KatVorgabe.dat"));
    EXPECT_EQ(main.pnKatFileName->text(), categoryFile());
    main.bnKatClick();
    QTreeWidgetItem* wohnen = ledger::FindTreeItem(main.TVKat, "Wohnen");
    ASSERT_NE(wohnen, nullptr);
    EXPECT_EQ(wohnen->parent(), nullptr);
    EXPECT_NE(ledger::FindTreeItem(main.TVKat, "Wohnen\\Miete"), nullptr);
}

TEST_F(MainCategories, SubCategoryNestsUnderExactMainAndNewOneGoesThere) {
    // "Auto-Leasing" stays a top-level item: a sub-category nests only under a main category of
    // exactly its name.
    ledger::TFrm_Main& main = startWithCategories("Auto-Leasing\nAuto:Benzin\n");
    EXPECT_EQ(render(main.TVKat), "Anfangsbestand, Auto-Leasing, Auto[Benzin]");

    select("Auto\\Benzin");
    QString caption;
    // The colon and the line break each become a space, giving "Öl  Super" with two spaces.
    interaction().expectModal(typeInto("Öl:\nSuper", &caption), "TqkInput");
    main.bnAddSubKatClick();

    EXPECT_EQ(caption, "Auto");
    EXPECT_EQ(render(main.TVKat), "Anfangsbestand, Auto-Leasing, Auto[Benzin, Öl  Super]");
    EXPECT_EQ(selectedPath(), "Auto\\Öl  Super");
    // The new line follows the existing ones, and the rewritten file starts with the byte order
    // mark.
    EXPECT_EQ(fileBytes(categoryFile()), Bom + Opening + QString("Auto-Leasing\nAuto:Benzin\nAuto:Öl  Super\n").toUtf8());
}

TEST_F(MainCategories, NewMainCategoryKeepsTheColonThatMakesAPair) {
    const struct {
        const char* typed;
        const char* fileAfter;  // after "Anfangsbestand"; nullptr: nothing added, nothing written
        const char* selected;
    } cases[] = {
        {"Reisen:Bahn", "Auto\nReisen:Bahn\n", "Reisen\\Bahn"},
        {"Haus\\Garten", "Auto\nHaus Garten\n", "Haus Garten"},
        {"Bad:Fliesen:neu", "Auto\nBad:Fliesen neu\n", "Bad\\Fliesen neu"},
        {" :Bahn", nullptr, "<none>"},
        {"  ", nullptr, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ledger::TFrm_Main& main = startWithCategories("Auto\n");
        interaction().expectModal(typeInto(QString::fromUtf8(c.typed)), "TqkInput");
        main.bnAddMainkat->click();
        // When nothing is added, the file keeps the test's bytes and has no byte order mark.
        EXPECT_EQ(fileBytes(categoryFile()), (c.fileAfter ? Bom : QByteArray()) + Opening + (c.fileAfter ? c.fileAfter : "Auto\n"));
        EXPECT_EQ(selectedPath(), QString::fromUtf8(c.selected));
        // Closing here makes every case start from a freshly loaded window.
        closeMainWindow();
    }
}

TEST_F(MainCategories, BlankSubCategoryAddsTheMainCategoryWithItsSeparatorOnly) {
    ledger::TFrm_Main& main = startWithCategories("Auto\nAuto:Benzin\n");
    select("Auto");
    interaction().expectModal(typeInto("  "), "TqkInput");
    main.bnAddSubKat->click();
    // The blank sub-category adds the line "Auto:" ahead of "Auto:Benzin" in the file, but no item
    // in the tree.
    EXPECT_EQ(render(main.TVKat), "Anfangsbestand, Auto[Benzin]");
    EXPECT_EQ(selectedPath(), "<none>");
    EXPECT_EQ(fileBytes(categoryFile()), Bom + Opening + "Auto\nAuto:\nAuto:Benzin\n");
}

TEST_F(MainCategories, RenameMainCategoryKeepsBookingCategoriesInTheFile) {
    ledger::TFrm_Main& main = startWithCategories("Auto\nAuto:Benzin\nWohnen\n");
    // The booking uses "Auto:Benzin", so that line must survive the rename.
    addBooking("Auto:Benzin");

    select("Auto");
    interaction().expectModal(typeInto("KFZ"), "TqkInput");
    main.bnKatEditClick();

    EXPECT_EQ(render(main.TVKat), "Anfangsbestand, KFZ[Benzin], Wohnen");
    EXPECT_EQ(selectedPath(), "KFZ");
    // The file gains "KFZ" and "KFZ:Benzin" and keeps the used "Auto:Benzin", while the bare
    // "Auto" goes. The lines stay sorted.
    EXPECT_EQ(fileBytes(categoryFile()), Bom + Opening + "Auto:Benzin\nKFZ\nKFZ:Benzin\nWohnen\n");
}

TEST_F(MainCategories, RenameSubCategorySelectsTheRenamedItem) {
    // "Dieselpreise" shares the new name's start but must stay a separate top-level line.
    ledger::TFrm_Main& main = startWithCategories("Auto\nAuto:Benzin\nDieselpreise\n");
    select("Auto\\Benzin");
    interaction().expectModal(typeInto("Diesel"), "TqkInput");
    main.bnKatEditClick();

    EXPECT_EQ(selectedPath(), "Auto\\Diesel");
    EXPECT_EQ(fileBytes(categoryFile()), Bom + Opening + "Auto\nAuto:Diesel\nDieselpreise\n");
}

TEST_F(MainCategories, DeleteActsOnlyOnJaAndNeverOnUsedCategories) {
    const struct {
        const char* name;
        bool answerYes;
        QString usedBy;  // a booking's category, or empty
        QByteArray fileAfter;
        QString selectedAfter;
    } cases[] = {
        {"Ja", true, "", "Auto\nFern-Bus:Ticket\n", "Auto"},
        {"Nein", false, "", "Auto\nBus\nBus:Ticket\nFern-Bus:Ticket\n", "Bus"},
        {"used", true, "Bus :Ticket", "Auto\nBus\nBus:Ticket\nFern-Bus:Ticket\n", "Bus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeMainWindow();
        ledger::TFrm_Main& main = startWithCategories("Auto\nBus\nBus:Ticket\nFern-Bus:Ticket\n");
        if (!c.usedBy.isEmpty())
            addBooking(c.usedBy);
        select("Bus");

        interaction().expectQuestion(c.answerYes, "Wollen Sie die gewählte Kategorie Bus wirklich löschen?",
                                      platform::QuestionIcon::Warning);
        if (!c.usedBy.isEmpty())
            interaction().expectMessage(platform::MessageKind::Warning, "kann nicht gelöscht werden");
        main.bnKatDeleteClick();
        // Each delete question has Nein as its default button, so Return keeps the category.
        EXPECT_EQ(interaction().questions().back().defaultButton, platform::DefaultButton::No);

        // The byte order mark is expected only when the delete went through and the file was
        // rewritten.
        EXPECT_EQ(fileBytes(categoryFile()), (c.answerYes && c.usedBy.isEmpty() ? Bom : QByteArray()) + Opening + c.fileAfter);
        EXPECT_EQ(selectedPath(), c.selectedAfter);
    }
}

// The tree shows one item for names the list takes for one, and a delete asks the
// bookings by that rule too: one refused says so, one done stays done after the write
// and the next view change.
TEST_F(MainCategories, DeleteTellsUsedCategoriesByTheListsRule) {
    const struct {
        const char* name;
        QByteArray list;
        QString booked;
        QString path;  // of the item selected
        bool refused;
        QString treeAfter;
    } cases[] = {
        {"sub-category booked under the other spelling of its main", "Hund:Futter\nhund:Arzt\n", "Hund:Futter",
         "hund\\Futter", true, "Anfangsbestand, hund[Arzt, Futter]"},
        {"sub-category booked in another letter case", "Wohnen:Strom\n", "wohnen:Strom", "Wohnen\\Strom", true,
         "Anfangsbestand, Wohnen[Strom]"},
        {"main category booked only with a sub-category", "Hund:Futter\nhund:Arzt\n", "HUND:Futter", "hund", true,
         "Anfangsbestand, hund[Arzt, Futter]"},
        {"unused sub-category beside a used one", "Wohnen:Miete\nwohnen:Strom\n", "wohnen:Strom",
         "Wohnen\\Miete", false, "Anfangsbestand, wohnen[Strom]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeMainWindow();
        ledger::TFrm_Main& main = startWithCategories(c.list);
        addBooking(c.booked);
        select(c.path);

        interaction().expectQuestion(true, "wirklich löschen?", platform::QuestionIcon::Warning);
        if (c.refused)
            interaction().expectMessage(platform::MessageKind::Warning, "kann nicht gelöscht werden");
        main.bnKatDelete->click();
        EXPECT_EQ(render(main.TVKat), c.treeAfter);
        // Switching to the bookings view and back rebuilds the tree from the list, so an equal
        // rendering shows the result was kept.
        main.bnBuchungClick();
        main.bnKatClick();
        EXPECT_EQ(render(main.TVKat), c.treeAfter);
    }
}

TEST_F(MainCategories, FailedCategoryWriteIsReportedAndKeepsTheNewCategory) {
    ledger::TFrm_Main& main = startWithCategories("Auto\n");
    const QString dataDir = store::DataDir;
    // DataDir now names a file, so the category file under it cannot be written. The real folder
    // is restored after the command.
    store::DataDir = categoryFile();  // a file where the folder should be

    interaction().expectModal(typeInto("Neu"), "TqkInput");
    interaction().expectMessage(platform::MessageKind::Error, "konnte nicht gespeichert werden");
    main.bnAddMainkatClick();
    store::DataDir = dataDir;

    // After the failed write, the new category stays in the list and the tree, and the file keeps
    // its old bytes.
    EXPECT_TRUE(store::CategoryList.contains("Neu"));
    EXPECT_EQ(render(main.TVKat), "Anfangsbestand, Auto, Neu");
    EXPECT_EQ(fileBytes(categoryFile()), Opening + "Auto\n");
}

TEST_F(MainCategories, PayeeCommandsWriteTheFileAndDeleteOnlyOnJa) {
    writeBytes(payeeFile(), "Zahnarzt\nAmt\n");
    ledger::TFrm_Main& main = createMainWindow();
    main.bnEmpfClick();
    EXPECT_EQ(main.pnRecFileName->text(), payeeFile());

    // The "\r\n" becomes two spaces. The new payee is appended after the existing lines without
    // re-sorting them.
    interaction().expectModal(typeInto("Bäcker\r\nei"), "TqkInput");
    main.bnNewEmpfClick();
    EXPECT_EQ(fileBytes(payeeFile()), Bom + QString("Zahnarzt\nAmt\nBäcker  ei\n").toUtf8());
    EXPECT_EQ(main.lbEmpfaenger->currentItem()->text(), "Bäcker  ei");

    main.lbEmpfaenger->setCurrentItem(main.lbEmpfaenger->findItems("Zahnarzt", Qt::MatchExactly).first());
    interaction().expectModal(typeInto("Arzt"), "TqkInput");
    main.bnEditEmpfClick();
    // The rename rewrites the file in sorted order, with "Arzt" in place of "Zahnarzt".
    EXPECT_EQ(fileBytes(payeeFile()), Bom + QString("Amt\nArzt\nBäcker  ei\n").toUtf8());

    main.lbEmpfaenger->setCurrentItem(main.lbEmpfaenger->findItems("Amt", Qt::MatchExactly).first());
    interaction().expectQuestion(false, "Wollen Sie den gewählten Empfänger Amt wirklich löschen?",
                                  platform::QuestionIcon::Warning);
    main.bnDelEmpfClick();
    // Answering Nein leaves the list as it was.
    EXPECT_EQ(store::PayeeList, (QStringList{"Amt", "Arzt", "Bäcker  ei"}));
    EXPECT_EQ(interaction().questions().back().defaultButton, platform::DefaultButton::No);

    interaction().expectQuestion(true, "Amt", platform::QuestionIcon::Warning);
    main.bnDelEmpfClick();
    EXPECT_EQ(fileBytes(payeeFile()), Bom + QString("Arzt\nBäcker  ei\n").toUtf8());
    EXPECT_EQ(store::PayeeList, (QStringList{"Arzt", "Bäcker  ei"}));
}

TEST_F(MainCategories, BlankNewPayeeIsTakenAsTyped) {
    writeBytes(payeeFile(), "Amt\n");
    ledger::TFrm_Main& main = createMainWindow();
    main.bnEmpfClick();
    // An empty name is not refused: it becomes an empty entry and an empty line in the file.
    interaction().expectModal(typeInto(""), "TqkInput");
    main.bnNewEmpf->click();
    EXPECT_EQ(store::PayeeList, (QStringList{"Amt", ""}));
    EXPECT_EQ(fileBytes(payeeFile()), Bom + "Amt\n\n");
    EXPECT_EQ(main.lbEmpfaenger->count(), 2);
    EXPECT_EQ(main.lbEmpfaenger->currentItem()->text(), "");
}

TEST_F(MainCategories, PayeeViewAndRenameFollowGermanOrderIgnoringCase) {
    writeBytes(payeeFile(), QString("Müller\nabel\nZeitung\nÄrztehaus\nBäcker\n").toUtf8());
    ledger::TFrm_Main& main = createMainWindow();
    // The menu command opens the same payee view, sorted, with the first entry selected.
    main.Empfnger1Click();

    QStringList shown;
    for (int i = 0; i < main.lbEmpfaenger->count(); ++i)
        shown.append(main.lbEmpfaenger->item(i)->text());
    // Case is ignored and umlauts sort with their base letter, so "abel" comes before "Ärztehaus".
    EXPECT_EQ(shown, (QStringList{"abel", "Ärztehaus", "Bäcker", "Müller", "Zeitung"}));
    EXPECT_EQ(main.lbEmpfaenger->currentItem()->text(), "abel");

    main.lbEmpfaenger->setCurrentItem(main.lbEmpfaenger->findItems("Zeitung", Qt::MatchExactly).first());
    interaction().expectModal(typeInto("öl"), "TqkInput");
    main.bnEditEmpfClick();
    // The renamed "öl" sorts after "Müller", as an o would.
    EXPECT_EQ(store::PayeeList, (QStringList{"abel", "Ärztehaus", "Bäcker", "Müller", "öl"}));
    EXPECT_EQ(fileBytes(payeeFile()), Bom + QString("abel\nÄrztehaus\nBäcker\nMüller\nöl\n").toUtf8());
    EXPECT_EQ(main.lbEmpfaenger->currentItem()->text(), "öl");
}

}  // namespace
