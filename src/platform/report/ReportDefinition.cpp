#include "platform/report/ReportDefinition.h"

#include "platform/db/Recordset.h"
#include "platform/system/FontFamilies.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace report {

bool Border::IsEmpty() const
{
    return top.style == Qt::NoPen && bottom.style == Qt::NoPen && left.style == Qt::NoPen && right.style == Qt::NoPen;
}

QFont DefaultFont()
{
    QFont font(MetricFontFamily(QStringLiteral("Arial")));
    font.setPointSizeF(8);
    return font;
}

Control *Section::Find(const QString &controlName)
{
    for (Control &c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

const Control *Section::Find(const QString &controlName) const
{
    return const_cast<Section *>(this)->Find(controlName);
}

Control &Section::Add(const Control &control)
{
    controls.append(control);
    return controls.last();
}

SummaryAccumulator::~SummaryAccumulator() = default;

namespace {

class DefaultAccumulator : public SummaryAccumulator
{
public:
    explicit DefaultAccumulator(SummaryFunc func)
        : m_func(func)
    {
    }

    void Add(const QVariant &value) override
    {
        if (value.isNull())
            return;
        const QString text = Recordset::ToText(value);
        ++m_count;
        if (m_func == SummaryFunc::DistinctCount) {
            m_distinct.insert(text);
            return;
        }
        bool ok = false;
        const double x = text.trimmed().toDouble(&ok);
        if (!ok)
            return;
        m_sum += x;
        m_min = std::min(m_min, x);
        m_max = std::max(m_max, x);
        ++m_numbers;
    }

    QVariant Result() const override
    {
        switch (m_func) {
        case SummaryFunc::Sum: return m_sum;
        case SummaryFunc::Average: return m_numbers ? QVariant(m_sum / m_numbers) : QVariant();
        case SummaryFunc::Count: return m_count;
        case SummaryFunc::Minimum: return m_numbers ? QVariant(m_min) : QVariant();
        case SummaryFunc::Maximum: return m_numbers ? QVariant(m_max) : QVariant();
        case SummaryFunc::DistinctCount: return qint64(m_distinct.size());
        }
        return {};
    }

    void Reset() override
    {
        m_sum = 0;
        m_count = m_numbers = 0;
        m_min = std::numeric_limits<double>::infinity();
        m_max = -std::numeric_limits<double>::infinity();
        m_distinct.clear();
    }

private:
    SummaryFunc m_func;
    double m_sum = 0;
    qint64 m_count = 0;
    qint64 m_numbers = 0;
    double m_min = std::numeric_limits<double>::infinity();
    double m_max = -std::numeric_limits<double>::infinity();
    QSet<QString> m_distinct;
};

void InitSection(Section &s, const QString &name, SectionKind kind)
{
    s.name = name;
    s.kind = kind;
}

} // namespace

std::unique_ptr<SummaryAccumulator> MakeDefaultAccumulator(SummaryFunc func)
{
    return std::make_unique<DefaultAccumulator>(func);
}

ReportDefinition::ReportDefinition()
{
    InitSection(reportHeader, QStringLiteral("ReportHeader"), SectionKind::ReportHeader);
    InitSection(pageHeader, QStringLiteral("PageHeader"), SectionKind::PageHeader);
    InitSection(detail, QStringLiteral("Detail"), SectionKind::Detail);
    InitSection(pageFooter, QStringLiteral("PageFooter"), SectionKind::PageFooter);
    InitSection(reportFooter, QStringLiteral("ReportFooter"), SectionKind::ReportFooter);
    formatter = [](const QVariant &value, const QString &) { return Recordset::ToText(value); };
    accumulatorFactory = [](const Control &c) { return MakeDefaultAccumulator(c.summaryFunc); };
}

QSizeF ReportDefinition::PaperSize() const
{
    // Whole twips from the exact size (A4 is 11906 x 16838), not from whole points.
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    QSizeF twips(qRound(mm.width() / 25.4 * 1440), qRound(mm.height() / 25.4 * 1440));
    if (landscape)
        twips.transpose();
    return twips;
}

double ReportDefinition::PrintWidth() const
{
    return PaperSize().width() - margins.left() - margins.right();
}

Section *ReportDefinition::FindSection(const QString &sectionName)
{
    for (Section *s : Sections())
        if (s->name == sectionName)
            return s;
    return nullptr;
}

QList<Section *> ReportDefinition::Sections()
{
    QList<Section *> all {&reportHeader, &pageHeader};
    for (GroupLevel &g : groups)
        all.append(&g.header);
    all.append(&detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        all.append(&it->footer);
    all.append(&pageFooter);
    all.append(&reportFooter);
    return all;
}

} // namespace report
