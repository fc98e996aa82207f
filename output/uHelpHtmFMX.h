#pragma once
// The help window: the pages of the help archive in a read-only viewer, the contents
// and full-text search tabs on the left. Built at the first request and kept for the
// run; closing only hides it.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "ui_THelpForm.h"

namespace output {

class THelpForm;

// The window, or null before the first request and after the end of the run.
extern QPointer<THelpForm> HelpForm;
// The topic the next showing loads.
extern QString HelpTopic;
// Pages visited, oldest first: "page", "page#anchor" or "#anchor".
extern QStringList HelpHistory;
// Index in HelpHistory of the shown page's entry (always the last one).
extern int HistoryPos;
// Target of a clicked link, waiting for the jump timer.
extern QString PendingPage;
extern QString PendingAnchor;

// A contents entry of TVTOC keeps its reference (page name, possibly with a folder
// and "\" in front) under this item data role; headings keep the empty text.
inline constexpr int TagStringRole = Qt::UserRole;

// The contents and full-text search tabs are run by their own module. It registers
// here; the builder runs once, when the window is built, after the archive index is
// loaded, with the name of the contents entry (field 1 of the first index line). It
// fills TVTOC, connects the controls of both tabs and follows topicLoaded to select
// the entry of each loaded page. Without a builder the tabs stay empty.
using HelpContentsBuilder = std::function<void(THelpForm& window, const QString& contentsEntry)>;
void setHelpContentsBuilder(HelpContentsBuilder builder);

// Shows the HTML of the shown page in the print preview; registered by the preview's
// module. Without one, "Thema drucken" does nothing.
using HelpPrintHandler = std::function<void(THelpForm& window, const QString& html)>;
void setHelpPrintHandler(HelpPrintHandler handler);

class THelpForm : public QDialog, public Ui::THelpForm {
    Q_OBJECT
public:
    // Use BuildHelpWindow: it also loads the archive and fills the contents.
    explicit THelpForm(QWidget* parent = nullptr);

    // Loads a page ("page" or "page#anchor"), jumps to its anchor and announces the
    // page through topicLoaded. A topic without an entry changes nothing.
    void LoadTopic(const QString& topic);
    // Scrolls <a name="anchor"> of the shown page to the top; no such anchor: no scroll.
    void JumpToAnchor(const QString& anchor);
    // Six captions from the first line of the archive entry "CHLanguage.txt".
    void ApplyHelpCaptions();
    // Appends to HelpHistory and makes it the current entry.
    void pushHistory(const QString& entry);

    // The HTML of the shown page, images inline, for printing.
    QString shownHtml() const;
    // The page name (without anchor) that was loaded last; empty before the first page.
    QString shownPage() const { return m_shownPage; }
    // Width of the left side (contents and search tabs); a width set before the first
    // showing takes effect when the splitter has its size.
    int leftWidth() const;
    void setLeftWidth(int width);

    // --- handlers ---
    void FormShow();
    // At the end of the run: stores the bounds (normal state only) and the width of
    // the left side.
    void FormDestroy();
    // Opens the selected entry of TVTOC; also called by the contents module after a
    // filter or search result was chosen.
    void TVTOCClick();
    void HtmlEditor1UrlClick(const QString& address);
    void TimerJumpTimer();
    void bnBackClick();
    void bnCopyClick();
    void edSearchTextTracking(const QString& text);
    void bnPrintClick();
    // Bytes of an image of the archive, or nullopt for the viewer's own loading.
    std::optional<QByteArray> HtmlEditor1GetImage(const QString& address);

    QTimer* TimerJump;

signals:
    // After every page LoadTopic showed: the page name, field 1 of the topic at "#".
    void topicLoaded(const QString& page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyLeftWidth();

    QString m_shownPage;
    int m_pendingLeftWidth = -1;
};

// Shows the help window on a topic; builds it at the first call. With a parent (a
// dialog's help button) it is shown modally through the interaction seam, without
// one modeless. A help archive that cannot be read gives one German message and no
// window; the next request tries again.
void ShowHelpWindow(const QString& topic, QWidget* parentForm);
// Builds the window from HelpFile, not yet shown; throws HelpArchiveError when the
// archive can't be read.
std::unique_ptr<THelpForm> BuildHelpWindow();
// Stores the window's bounds and destroys it; the end of the run calls it.
void FreeHelpWindow();
// Registers ShowHelpWindow as the program's help and frees the window when the
// application quits.
void installHelpWindow();

bool LoadHelpWinPos(QWidget* window, const QString& fileName, const QString& ident);
void SaveHelpWinPos(QWidget* window, const QString& fileName, const QString& ident);
int ReadHelpInteger(const QString& section, const QString& ident, int defaultValue);
void WriteHelpInteger(const QString& section, const QString& ident, int value);

}  // namespace output
