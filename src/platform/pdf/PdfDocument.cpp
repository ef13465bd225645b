/*
 * Opens a PDF through poppler only after cheap checks on the file itself (kind, size, signature),
 * recording the first failing check in m_failure. Page queries then read from the held document
 * and answer empty values when nothing is open or the page index is out of range.
 */
#include "PdfDocument.h"

#include <QFile>
#include <QFileInfo>

#include <poppler-qt6.h>

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

bool PdfDocument::Open(const QString &path)
{
    // Closing first means every failure below leaves no document open, while m_path still names
    // the file tried.
    Close();
    m_path = path;
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_failure = Failure::Missing;
        return false;
    }
    if (info.size() == 0) {
        m_failure = Failure::Empty;
        return false;
    }
    if (info.size() > MaxBytes) {
        m_failure = Failure::TooLarge;
        return false;
    }
    // The signature may stand a little after the start (the format allows leading bytes).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failure = Failure::Unreadable;
        return false;
    }
    // Only the first 1024 bytes are searched; a shorter file is searched whole.
    if (!file.read(1024).contains("%PDF-")) {
        m_failure = Failure::NotPdf;
        return false;
    }
    file.close();
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    if (!doc) {
        m_failure = Failure::Unreadable;
        return false;
    }
    if (doc->isLocked()) {
        m_failure = Failure::Locked;
        return false;
    }
    // A document with no pages is refused, so an open document always has at least one page.
    if (doc->numPages() < 1) {
        m_failure = Failure::Unreadable;
        return false;
    }
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    m_doc = std::move(doc);
    m_failure = Failure::None;
    return true;
}

void PdfDocument::Close()
{
    m_doc.reset();
}

bool PdfDocument::IsOpen() const
{
    return m_doc != nullptr;
}

int PdfDocument::PageCount() const
{
    return m_doc ? m_doc->numPages() : 0;
}

QSizeF PdfDocument::PageSize(int page) const
{
    if (!m_doc || page < 0 || page >= m_doc->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> p = m_doc->page(page);
    return p ? p->pageSizeF() : QSizeF();
}

QImage PdfDocument::Render(int page, double dotsPerInch, int quarterTurns) const
{
    if (!m_doc || page < 0 || page >= m_doc->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> p = m_doc->page(page);
    if (!p)
        return {};
    // Brings any count, negative ones too, into 0..3: -1 gives ((-1 % 4) + 4) % 4 = 3, that is,
    // three quarter turns.
    const auto rotation = static_cast<Poppler::Page::Rotation>(((quarterTurns % 4) + 4) % 4);
    return p->renderToImage(dotsPerInch, dotsPerInch, -1, -1, -1, -1, rotation);
}
