#include "Views/Account/PrivacyPage.h"

#include "Model/FailureLog.h"

#include "Kit/Sheet/PageSheet.h"
#include "Views/Account/PrivacyPageDecisions.h"
#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/StepUp/StepUpView.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Support/SaveLocation.h"
#include "Kit/Symbols/Symbol.h"
#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = PrivacyPageText;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

QWidget* listCard(const QString& title, const QStringList& items, const QString& symbol, Color symbolColor) {
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 10);
    column->addWidget(new Text(title, CorvaneType::sectionCaption()));
    for (const QString& item : items) {
        QHBoxLayout* row = Stack::row(8);
        row->addWidget(new SymbolView(symbol, SymbolStyle{11, Font::Weight::semibold}, symbolColor), 0,
                       Qt::AlignTop);
        row->addWidget(new Text(item, CorvaneType::keyValue().wrapping()), 1);
        column->addLayout(row);
    }
    column->addStretch(1);
    return new Card(16, PrivacyPage::kRadius, content);
}

PlainButton* link(const char* name, const QString& text) {
    auto* button = new PlainButton(QString::fromLatin1(name), text);
    CorvaneType::quietLink().colored(Look::blueText).apply(button);
    return button;
}

} // namespace

PrivacyPage::PrivacyPage(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_column(Stack::vertical(this, kSpacing)),
      m_messageText(new ActionMessageText), m_stepUpSheet(new PageSheet(this)) {
    setObjectName(QStringLiteral("privacy-page"));
    m_column->addWidget(listsRow());
    m_column->addWidget(m_messageText);
    m_column->addStretch(1);
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

// A copy downloaded for a save dialog that is still open goes with the page.
PrivacyPage::~PrivacyPage() {
    if (m_awaitingLocation)
        m_model.removeDataExportFiles();
}

void PrivacyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    launch(load(), this);
}

QCoro::Task<> PrivacyPage::load() {
    QCoro::Task<> loading = m_model.loadDataExport();
    co_await guarded(this, std::move(loading));
}

QWidget* PrivacyPage::listsRow() {
    auto* row = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(row, kSpacing);
    layout->addWidget(
        listCard(QStringLiteral("What we keep"),
                 {QStringLiteral("Your account details: email, name, phone number and billing country"),
                  QStringLiteral("Your devices and the exit IP each one is assigned"),
                  QStringLiteral("When each device connects and disconnects"),
                  QStringLiteral("How much data each connection transfers")},
                 QStringLiteral("checkmark"), P::fgSoft),
        1);
    layout->addWidget(
        listCard(QStringLiteral("What we never log"),
                 {QStringLiteral("The sites and apps you visit"), QStringLiteral("Your DNS queries"),
                  QStringLiteral("The content of your traffic")},
                 QStringLiteral("xmark"), P::greenText),
        1);
    return row;
}

QWidget* PrivacyPage::exportCard() {
    const std::optional<DataExport>& dataExport = (*m_reads)(m_model, AppValues::dataExport);
    const T::ExportControls controls = T::exportControls(dataExport, m_exporting);
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 12);
    QHBoxLayout* header = Stack::row(12);
    auto* title =
        new CardTitle(QStringLiteral("Get a copy of your data"), T::exportDetail(dataExport, m_reads->now()));
    title->setObjectName(QStringLiteral("export-title"));
    header->addWidget(title, 1, Qt::AlignTop);
    Stack::addFlexibleSpace(header, 12);
    using Trailing = T::ExportControls::Trailing;
    if (controls.trailing == Trailing::preparingPill) {
        header->addWidget(new StatusPill(QStringLiteral("Preparing"), StatusPill::Tone::amber, true), 0,
                          Qt::AlignTop);
    } else {
        const bool save = controls.trailing == Trailing::saveButton;
        auto* button =
            new CorvaneVPNButton(save ? QStringLiteral("save-copy") : QStringLiteral("prepare-copy"),
                                 controls.buttonLabel, {save ? Variant::primary : Variant::outline, 40});
        button->setEnabled(controls.buttonEnabled);
        connect(button, &CorvaneVPNButton::clicked, this,
                save ? &PrivacyPage::saveCopy : &PrivacyPage::requestCopy);
        header->addWidget(button, 0, Qt::AlignTop);
    }
    column->addLayout(header);
    QHBoxLayout* links = Stack::row(16);
    if (controls.newCopyLink) {
        auto* again = link("prepare-new-copy", QStringLiteral("Prepare a New Copy"));
        again->setEnabled(controls.newCopyEnabled);
        connect(again, &PlainButton::clicked, this, &PrivacyPage::requestCopy);
        links->addWidget(again);
    }
    auto* policy = link("privacy-policy", QStringLiteral("Privacy Policy"));
    connect(policy, &PlainButton::clicked, this, [] { openURL(Links::website(QStringLiteral("/privacy"))); });
    links->addWidget(policy);
    links->addStretch(1);
    column->addLayout(links);
    return new Card(16, kRadius, content);
}

QWidget* PrivacyPage::deletionCard() {
    auto* content = new QWidget;
    QHBoxLayout* row = Stack::horizontal(content, 12);
    row->addWidget(
        new CardTitle(QStringLiteral("Delete your profile"),
                      QStringLiteral("Signs you out everywhere. Your profile is deleted after 14 days unless "
                                     "you sign in again.")),
        1, Qt::AlignVCenter);
    Stack::addFlexibleSpace(row, 12);
    auto* button = new CorvaneVPNButton(QStringLiteral("delete-profile"), T::deleteLabel(m_deleting),
                                        {Variant::destructive, 40});
    button->setEnabled(!m_deleting);
    connect(button, &CorvaneVPNButton::clicked, this, &PrivacyPage::askToDelete);
    row->addWidget(button);
    return new Card(16, kRadius, content);
}

// Later, not now: the clicked button that asked for the rebuild is inside the old cards.
void PrivacyPage::rebuild() {
    if (m_cards) {
        m_cards->hide();
        m_cards->setParent(nullptr);
        m_cards->deleteLater();
    }
    m_cards = new QWidget;
    QVBoxLayout* column = Stack::vertical(m_cards, kSpacing);
    column->addWidget(exportCard());
    column->addWidget(deletionCard());
    m_column->insertWidget(1, m_cards);
    m_messageText->setMessage(m_message);
}

void PrivacyPage::requestCopy() {
    if (m_exporting)
        return;
    m_exporting = true;
    m_message.reset();
    rebuild();
    launch(runRequest(), this);
}

QCoro::Task<> PrivacyPage::runRequest() {
    bool failed = false;
    try {
        QCoro::Task<> requesting = m_model.requestDataExport();
        co_await guarded(this, std::move(requesting));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        failed = true;
    }
    if (failed)
        m_message = ActionMessage{
            QStringLiteral("Couldn't ask for your data. Check your connection and try again."), true};
    m_exporting = false;
    rebuild();
}

void PrivacyPage::saveCopy() {
    if (m_exporting)
        return;
    m_exporting = true;
    m_message.reset();
    rebuild();
    launch(runSave(), this);
}

// The downloaded copy never outlives the save: it goes once it is in place, on a cancel or a
// failure, and with the page when the page goes during the download or while the dialog is open.
QCoro::Task<> PrivacyPage::runSave() {
    AppModel& model = m_model;
    std::optional<QUrl> downloaded;
    try {
        QCoro::Task<QUrl> downloading = model.downloadDataExport();
        downloaded = co_await guarded(this, std::move(downloading));
    } catch (const ContextDestroyed&) {
        model.removeDataExportFiles();
        throw;
    } catch (...) {
        noteFailure(QStringLiteral("data export download"));
    }
    if (!downloaded) {
        m_message = ActionMessage{
            QStringLiteral("Couldn't download your data. Check your connection and try again."), true};
        m_exporting = false;
        rebuild();
        co_return;
    }
    const QString file = downloaded->toLocalFile();
    m_awaitingLocation = true;
    askForSaveLocation(this, QFileInfo(file).fileName(), QStringLiteral("JSON (*.json)"),
                       [this, file](const QString& destination) { placeCopy(file, destination); });
}

void PrivacyPage::placeCopy(const QString& file, const QString& destination) {
    m_awaitingLocation = false;
    if (!destination.isEmpty()) {
        if (saveExportCopy(file, destination))
            openURL(QUrl::fromLocalFile(QFileInfo(destination).absolutePath()));
        else
            m_message =
                ActionMessage{QStringLiteral("Couldn't save your data there. Choose another folder."), true};
    }
    m_model.removeDataExportFiles();
    m_exporting = false;
    rebuild();
}

void PrivacyPage::askToDelete() {
    ConfirmSheet* alert =
        confirm(this, {.title = QStringLiteral("Delete your profile?"),
                       .message = T::deleteAlertMessage(m_model.subscription()),
                       .choices = {{QStringLiteral("confirm-delete"), QStringLiteral("Delete Profile"), true,
                                    [this] { deleteProfile(); }}},
                       .defaultChoice = -1});
    alert->setObjectName(QStringLiteral("delete-alert"));
}

void PrivacyPage::deleteProfile() {
    m_deleting = true;
    m_message.reset();
    rebuild();
    launch(runDelete(), this);
}

QCoro::Task<> PrivacyPage::runDelete() {
    std::exception_ptr error;
    try {
        QCoro::Task<> deleting = m_model.deleteProfile();
        co_await guarded(this, std::move(deleting));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const T::DeleteFailure failed = T::deleteFailure(error);
        if (failed.stepUp)
            m_stepUpSheet->present(new StepUpView(m_model, [self = QPointer<PrivacyPage>(this)] {
                if (self)
                    self->deleteProfile();
            }));
        else
            m_message = ActionMessage{failed.text, true};
    }
    m_deleting = false;
    rebuild();
}

} // namespace corvane
