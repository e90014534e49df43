#include "pageframe.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

PageFrame::PageFrame(const QString& title, QWidget* parent)
    : QWidget(parent)
    , mTitle(new QLabel(title, this))
    , mSubtitle(new QLabel(this))
    , mContent(new QVBoxLayout)
{
    mTitle->setObjectName("pageTitle");
    mSubtitle->setObjectName("pageSubtitle");
    mSubtitle->setWordWrap(true);
    mSubtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->setSpacing(4);
    layout->addWidget(mTitle);
    layout->addWidget(mSubtitle);
    layout->addSpacing(8);
    mContent->setContentsMargins(0, 0, 0, 0);
    mContent->setSpacing(8);
    layout->addLayout(mContent, 1);
}

void PageFrame::setSubtitle(const QString& text)
{
    mSubtitle->setText(text);
}

QString PageFrame::subtitle() const
{
    return mSubtitle->text();
}

void PageFrame::addContent(QWidget* content, int stretch)
{
    mContent->addWidget(content, stretch);
}

LaterPage::LaterPage(const QString& title, const QString& editorName, const QString& what, QWidget* parent)
    : PageFrame(title, parent)
{
    setSubtitle(what);
    auto* card = new QFrame(this);
    card->setObjectName("laterCard");
    auto* heading = new QLabel(tr("The %1 comes later").arg(editorName), card);
    heading->setObjectName("laterHeading");
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(tr("This build of the demo does not have the %1 yet:\nit is added in a later "
                               "version. The other pages work as usual.")
                                .arg(editorName),
                            card);
    text->setObjectName("laterText");
    text->setAlignment(Qt::AlignCenter);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(40, 32, 40, 32);
    cardLayout->addWidget(heading);
    cardLayout->addWidget(text);

    auto* holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->addStretch(1);
    holderLayout->addWidget(card, 0, Qt::AlignHCenter);
    holderLayout->addStretch(2);
    card->setFixedWidth(600);
    addContent(holder);
}
