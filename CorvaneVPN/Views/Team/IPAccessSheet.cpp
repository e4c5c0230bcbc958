/*
 * Shows an IPAccessScreen as a sheet with a tick list of team members and a save button. The rows
 * come from the screen's members; a tick goes to setChosen() and the save button to save(), while
 * the button's label and enabled state, the busy state and the error come back through bindings.
 * The first showing calls load(), and the screen's closeRequested dismisses the sheet.
 */
#include "Views/Team/IPAccessSheet.h"

#include "Views/Common/AccountComponents.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Screens/Team/IPAccessScreen.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

#include <QCheckBox>

namespace corvane {

using Variant = CorvaneVPNButtonStyle::Variant;

// One member's tick with their name and address; kept while the member is on the team.
class AccessRow : public QWidget {
public:
    // Name, address and tick are left unset here; showItem() fills them. The handler keeps its own
    // copy of the id, as it runs long after the constructor's argument is gone.
    AccessRow(IPAccessScreen& screen, const QString& id) {
        QHBoxLayout* layout = Stack::horizontal(this, 8);
        m_box = new QCheckBox;
        applyControlLook(m_box);
        m_box->setObjectName(QStringLiteral("member-") + id);
        connect(m_box, &QCheckBox::toggled, &screen, [&screen, id](bool on) { screen.setChosen(id, on); });
        layout->addWidget(m_box, 0, Qt::AlignTop);
        auto* labels = new QWidget;
        QVBoxLayout* lines = Stack::vertical(labels, 1);
        m_name = new Text(QString(), CorvaneType::itemText());
        lines->addWidget(m_name);
        m_email = new Text(QString(), CorvaneType::caption());
        lines->addWidget(m_email);
        layout->addWidget(labels, 1);
    }

    // setChecked() emits toggled when the value differs, so the screen's own value goes back to it
    // through setChosen(). A fresh box is unticked: a member with chosen true causes one
    // setChosen(id, true).
    void showItem(const AccessMemberShown& member) {
        m_box->setAccessibleName(member.name);
        m_box->setChecked(member.chosen);
        m_name->setText(member.name);
        m_email->setText(member.email);
    }

private:
    QCheckBox* m_box;
    Text* m_name;
    Text* m_email;
};

IPAccessSheet::IPAccessSheet(AppModel& model, DedicatedIP ip, Team team, QWidget* parent)
    : SheetFrame(QString(), QString(), kSize.width(), kSize.height(), parent),
      m_screen(new IPAccessScreen(model, std::move(ip), std::move(team), this)),
      m_save(new CorvaneVPNButton(QStringLiteral("save-access"), QString(), {Variant::primary, 40})) {
    setObjectName(QStringLiteral("ip-access-sheet"));
    setTitle(m_screen->title());
    setSubtitle(m_screen->subtitle());
    setStyle({.padding = kInset,
              .spacing = kSpacing,
              .bodySpacing = kSpacing,
              .title = DisplayTitle{CorvaneType::sheetHeading}.style(),
              .done = SheetFrameStyle::DonePlace::none,
              .busyLocksBody = false,
              .message = SheetFrameStyle::Message::line,
              .messageLine = CorvaneType::errorLine().wrapping()});
    auto* list = new QWidget;
    QVBoxLayout* rows = Stack::vertical(list, 6);
    // The stretch goes in before the rows take over the layout, and keeps a short list at the top.
    rows->addStretch(1);
    m_rows = KeyedRows<AccessRow>(rows);
    body()->addWidget(list, 1);
    connect(m_save, &CorvaneVPNButton::clicked, m_screen, &IPAccessScreen::save);
    setActions(
        new CorvaneVPNButton(QStringLiteral("cancel"), QStringLiteral("Cancel"), {Variant::outline, 40}),
        m_save);

    const IPAccessScreen* screen = m_screen;
    shows(m_save, screen, &IPAccessScreen::saveLabelChanged, &IPAccessScreen::saveLabel,
          &QAbstractButton::setText);
    shows(m_save, screen, &IPAccessScreen::canSaveChanged, &IPAccessScreen::canSave, &QWidget::setEnabled);
    shows(this, screen, &IPAccessScreen::busyChanged, &IPAccessScreen::busy, &SheetFrame::setBusy);
    shows(this, screen, &IPAccessScreen::errorChanged, &IPAccessScreen::error, &SheetFrame::setMessage);
    // The connection below reports later changes only, so the members already known are shown by
    // hand.
    showMembers();
    connect(screen, &IPAccessScreen::membersChanged, this, &IPAccessSheet::showMembers);
    connect(screen, &IPAccessScreen::closeRequested, this, &SheetContent::dismiss);
}

// A widget can be shown more than once, so the flag limits loading to the first time; a reopened
// sheet keeps the state it had.
void IPAccessSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_screen->load();
}

// A row per member above the stretch, in the team's order.
void IPAccessSheet::showMembers() {
    // Rows are matched by member id: a known id keeps its row and has its texts and tick
    // rewritten, while a new id gets a new row.
    m_rows.assign(
        m_screen->members(), [](const AccessMemberShown& member) { return member.id; },
        [this](const AccessMemberShown& member) { return new AccessRow(*m_screen, member.id); },
        [](AccessRow* row, const AccessMemberShown& member, int) { row->showItem(member); });
}

} // namespace corvane
