/*
 * Lays out a page as title, subtitle and a content area that subclasses and owners fill through
 * addContent.
 */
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
    // The content layout has no parent until this call gives it to the page's layout. Its stretch
    // of 1 hands it the height the title and subtitle leave over.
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
