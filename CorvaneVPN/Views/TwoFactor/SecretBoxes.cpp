/*
 * Builds what goes inside the secret boxes: a selectable key beside a copy button, and a
 * two-column grid of recovery codes. The key box displays the grouped key but keeps the raw one,
 * which it sends out on a click and compares with the last copied text. It never touches the
 * clipboard itself; that is left to whoever receives copyRequested.
 */
#include "Views/TwoFactor/SecretBoxes.h"

#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QGridLayout>

namespace corvane {

QString copyLabel(const std::optional<QString>& copied, const QString& text, const QString& idle) {
    // An empty `copied` equals no text, so before the first copy the idle label is shown.
    return copied == text ? QStringLiteral("Copied") : idle;
}

QString joinedCodes(const QStringList& codes) {
    return codes.join(QLatin1Char('\n'));
}

namespace {

// Hands the key text and the button back through the references, so that KeyBox can change them
// later.
QWidget* keyRow(const TotpEnrolment& enrolment, Text*& key, PlainButton*& copy) {
    auto* row = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(row, KeyBox::kSpacing);
    key = new Text(enrolment.groupedSecret(), Look::secretKey().wrapping());
    key->setObjectName(QStringLiteral("totp-key"));
    key->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(key, 1, Qt::AlignVCenter);
    copy = new PlainButton(QStringLiteral("copy-key"), QStringLiteral("Copy"));
    CorvaneType::link().colored(Look::blueText).apply(copy);
    layout->addWidget(copy, 0, Qt::AlignVCenter);
    return row;
}

QWidget* codesGrid(const QStringList& codes, int rowSpacing) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(rowSpacing);
    layout->setHorizontalSpacing(RecoveryCodesBox::kColumnSpacing);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    for (qsizetype index = 0; index < codes.size(); ++index) {
        auto* code = new Text(codes[index], Look::recoveryCode().aligned(Qt::AlignCenter));
        code->setObjectName(QStringLiteral("recovery-code-%1").arg(index));
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Index 5 goes to row 2, column 1; an odd number of codes leaves the last right-hand cell
        // empty.
        layout->addWidget(code, int(index / 2), int(index % 2));
    }
    return grid;
}

} // namespace

KeyBox::KeyBox(const TotpEnrolment& enrolment, QWidget* parent)
    : SoftBox(kInset, kRadius, nullptr, parent), m_secret(enrolment.secret) {
    // Set here and not through the base constructor: the members' null initialisers run after the
    // base and would wipe the pointers that keyRow() fills in.
    setContent(keyRow(enrolment, m_key, m_copy));
    // Reads m_secret at the click, so after setEnrolment() the new key is the one sent.
    connect(m_copy, &PlainButton::clicked, this, [this] { Q_EMIT copyRequested(m_secret); });
}

void KeyBox::setEnrolment(const TotpEnrolment& enrolment) {
    // The button's label is not refreshed here; showCopied() has to follow to compare it with the
    // new key.
    m_secret = enrolment.secret;
    m_key->setText(enrolment.groupedSecret());
}

void KeyBox::showCopied(const std::optional<QString>& copied) {
    m_copy->setText(copyLabel(copied, m_secret, QStringLiteral("Copy")));
    // The two labels differ in width, so the row has to ask for the button's size again.
    m_copy->updateGeometry();
}

RecoveryCodesBox::RecoveryCodesBox(const QStringList& codes, QWidget* parent)
    : SoftBox(kInset, kRadius, codesGrid(codes, kRowSpacing), parent) {}

RecoveryCodesBox::RecoveryCodesBox(const QStringList& codes, int rowSpacing, qreal radius, QWidget* parent)
    : SoftBox(kInset, radius, codesGrid(codes, rowSpacing), parent) {
    setBordered(false);
}

} // namespace corvane
