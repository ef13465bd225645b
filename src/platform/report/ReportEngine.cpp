#include "platform/report/ReportEngine.h"

#include "platform/db/Recordset.h"

#include <QHash>

#include <map>

namespace report {

namespace {

struct SummarySlot
{
    Section *section;
    int control;
    int field; // column in the recordset, -1 when unknown
    std::unique_ptr<SummaryAccumulator> acc;
};

class Layout
{
public:
    Layout(ReportDefinition &def, const Recordset &data, const PageReady &pageReady)
        : m_def(def)
        , m_data(data)
        , m_pageReady(pageReady)
    {
        const QSizeF paper = def.PaperSize();
        m_doc.caption = def.caption;
        m_doc.paperSize = paper;
        m_bodyTop = def.margins.top();
        m_bodyBottom = paper.height() - def.margins.bottom() - (def.pageFooter.visible ? def.pageFooter.height : 0);
        for (Section *s : def.Sections())
            for (int i = 0; i < s->controls.size(); ++i) {
                const Control &c = s->controls.at(i);
                if (c.summaryType != SummaryType::None)
                    m_summaries.push_back({s, i, FieldIndex(c.dataField), def.accumulatorFactory(c)});
            }
        for (const GroupLevel &g : def.groups)
            m_groupField.append(FieldIndex(g.header.groupField));
    }

    ReportDocument Run()
    {
        const int rows = m_data.RecordCount();
        const int levels = int(m_def.groups.size());
        StartPage(0);
        Place(m_def.reportHeader, 0);
        QStringList previous;
        for (int row = 0; row < rows; ++row) {
            QStringList keys;
            for (int g = 0; g < levels; ++g)
                keys.append(GroupKey(g, row));
            int breakLevel = levels;
            for (int g = 0; g < levels; ++g)
                if (m_groupField.at(g) != -2 && (row == 0 || keys.at(g) != previous.at(g))) {
                    breakLevel = g;
                    break;
                }
            if (row > 0)
                for (int g = levels - 1; g >= breakLevel; --g)
                    if (m_groupField.at(g) != -2)
                        Place(m_def.groups[g].footer, row - 1);
            for (int g = breakLevel; g < levels; ++g) {
                if (m_groupField.at(g) == -2)
                    continue;
                ResetSubtotals(g);
                m_open = g;
                Section &header = m_def.groups[g].header;
                if (header.newPageBefore && m_hasBody)
                    NewPage(row);
                Place(header, row);
                m_open = g + 1;
            }
            for (SummarySlot &s : m_summaries)
                s.acc->Add(s.field >= 0 ? m_data.At(row, s.field) : QVariant());
            Place(m_def.detail, row);
            previous = keys;
        }
        const int last = rows > 0 ? rows - 1 : 0;
        if (rows > 0)
            for (int g = levels - 1; g >= 0; --g)
                if (m_groupField.at(g) != -2)
                    Place(m_def.groups[g].footer, last);
        m_open = 0;
        Place(m_def.reportFooter, last);
        EndPage(last);
        FillPageCount();
        return std::move(m_doc);
    }

private:
    int FieldIndex(const QString &name)
    {
        if (name.trimmed().isEmpty())
            return -2; // not bound
        auto it = m_fields.constFind(name);
        if (it != m_fields.cend())
            return *it;
        const int i = m_data.FieldIndex(name.trimmed());
        m_fields.insert(name, i);
        return i;
    }

    QString GroupKey(int level, int row) const
    {
        const int f = m_groupField.at(level);
        return f >= 0 ? Recordset::ToText(m_data.At(row, f)) : QString();
    }

    void ResetSubtotals(int level)
    {
        for (SummarySlot &s : m_summaries)
            if (s.section->controls.at(s.control).summaryType == SummaryType::SubTotal &&
                s.section->controls.at(s.control).summaryGroup == level)
                s.acc->Reset();
    }

    void StartPage(int row)
    {
        m_doc.pages.append(Page());
        m_y = m_bodyTop;
        m_hasBody = false;
        Emit(m_def.pageHeader, row, false);
        for (int g = 0; g < m_open && g < int(m_def.groups.size()); ++g) {
            Section &header = m_def.groups[g].header;
            if (header.repeatOnEveryPage && m_groupField.at(g) != -2)
                Emit(header, row, true);
        }
    }

    void EndPage(int row)
    {
        if (!m_def.pageFooter.visible)
            return;
        const double keep = m_y;
        m_y = m_bodyBottom;
        Format(m_def.pageFooter, row, false);
        Draw(m_def.pageFooter);
        m_y = keep;
    }

    void NewPage(int row)
    {
        EndPage(row);
        if (m_pageReady)
            m_pageReady(m_doc);
        StartPage(row);
    }

    // Places a section in the flow, starting a new page first when it does not fit. The
    // handler runs first: what it hides or resizes decides whether the section fits.
    void Place(Section &section, int row)
    {
        const qsizetype contentsBefore = m_doc.contents.size();
        Format(section, row, false);
        // Sections without height take no room: they neither break a page nor fill one.
        const bool takesRoom = section.visible && section.height > 0;
        if (takesRoom && m_hasBody && m_y + section.height > m_bodyBottom) {
            NewPage(row);
            // Formatted for the page before: its page number and contents entries move on.
            const int page = int(m_doc.pages.size());
            for (Control &c : section.controls)
                if (c.pageField == PageField::PageNumber)
                    c.text = m_def.formatter(page, c.outputFormat);
            for (qsizetype i = contentsBefore; i < m_doc.contents.size(); ++i)
                m_doc.contents[i].page = page - 1;
        }
        Put(section);
        if (takesRoom)
            m_hasBody = true;
    }

    void Emit(Section &section, int row, bool repeated)
    {
        Format(section, row, repeated);
        Put(section);
    }

    void Put(const Section &section)
    {
        if (!section.visible)
            return;
        Draw(section);
        m_y += section.height;
    }

    void Format(Section &section, int row, bool repeated)
    {
        const int page = int(m_doc.pages.size());
        for (int i = 0; i < section.controls.size(); ++i) {
            Control &c = section.controls[i];
            if (c.pageField == PageField::PageNumber) {
                c.text = m_def.formatter(page, c.outputFormat);
                continue;
            }
            if (c.summaryType != SummaryType::None) {
                for (const SummarySlot &s : m_summaries)
                    if (s.section == &section && s.control == i)
                        c.text = m_def.formatter(s.acc->Result(), c.outputFormat);
                continue;
            }
            // A repeated header shows its group's first occurrence as the handlers left it.
            if (repeated || (c.kind != ControlKind::Field && c.kind != ControlKind::CheckBox))
                continue;
            const int f = FieldIndex(c.dataField);
            if (f == -2)
                continue;
            const QVariant value = (f >= 0 && row < m_data.RecordCount()) ? m_data.At(row, f) : QVariant();
            if (c.kind == ControlKind::CheckBox) {
                const QString t = Recordset::ToText(value).trimmed();
                c.checked = !t.isEmpty() && t != QLatin1String("0") &&
                    t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
            } else {
                c.text = m_def.formatter(value, c.outputFormat);
            }
        }
        if (!section.onFormat)
            return;
        FormatEvent event {section, m_data, row, repeated, page, {}};
        event.addContents = [this, page](const QString &path) { m_doc.contents.append({path, page - 1}); };
        section.onFormat(event);
    }

    void Draw(const Section &section)
    {
        Page &page = m_doc.pages.last();
        const QPointF origin(m_def.margins.left(), m_y);
        for (const Control &c : section.controls) {
            if (!c.visible)
                continue;
            PageItem item;
            item.rect = c.rect.translated(origin);
            item.font = c.font;
            item.alignment = c.alignment;
            item.verticalCenter = c.verticalCenter;
            item.foreColor = c.foreColor;
            item.backColor = c.backColor;
            item.opaque = c.opaque;
            item.border = c.border;
            item.pageField = c.pageField;
            const bool countLater = c.pageField == PageField::PageCount;
            switch (c.kind) {
            case ControlKind::Line:
                item.kind = PageItem::Kind::Line;
                item.line = c.line.translated(origin);
                break;
            case ControlKind::Image:
                if (c.picture.isNull())
                    continue;
                item.kind = PageItem::Kind::Image;
                item.image = c.picture;
                break;
            case ControlKind::CheckBox:
                item.kind = PageItem::Kind::CheckBox;
                item.checked = c.checked;
                break;
            default:
                item.kind = PageItem::Kind::Text;
                // Known only once the last page is: empty on the pages shown meanwhile.
                item.text = countLater ? QString() : c.text;
                break;
            }
            page.items.append(std::move(item));
        }
    }

    void FillPageCount()
    {
        const QString count = QString::number(m_doc.pages.size());
        for (Page &p : m_doc.pages)
            for (PageItem &item : p.items)
                if (item.pageField == PageField::PageCount)
                    item.text = count;
    }

    ReportDefinition &m_def;
    const Recordset &m_data;
    const PageReady &m_pageReady;
    ReportDocument m_doc;
    std::vector<SummarySlot> m_summaries;
    QList<int> m_groupField; // -2: level without a field (not grouping)
    QHash<QString, int> m_fields;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_y = 0;
    bool m_hasBody = false;
    int m_open = 0; // group levels whose header has printed and whose group goes on
};

} // namespace

ReportDocument RunReport(ReportDefinition &definition, const Recordset &data, const PageReady &pageReady)
{
    return Layout(definition, data, pageReady).Run();
}

QStringList ReportDocument::PageTexts(int page) const
{
    QList<const PageItem *> texts;
    for (const PageItem &item : pages.at(page).items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem *a, const PageItem *b) {
        if (qRound(a->rect.top()) != qRound(b->rect.top()))
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem *item : texts)
        out.append(item->text);
    return out;
}

Report::~Report() = default;

ReportDocument Report::RunShowingPages(const PageReady &)
{
    return Run();
}

} // namespace report
