#pragma once

#include "platform/report/ReportDocument.h"

class Recordset;

namespace report {

// Lays a definition out over the rows of an ordered recordset and answers the pages.
//
// Flow: report header; per row, the footers of the groups that end and the headers of the
// groups that start (a group level breaks when its field's text differs from the previous
// row's, and every inner level breaks with it), then the detail; at the end the open
// footers and the report footer. A section that does not fit the room left on a page goes
// to the next page, whose page header and repeated group headers print first; a section
// taller than a whole page prints clipped at its page's foot. Page-count fields are filled
// in once the last page is known.
//
// The definition's handlers run during the call; it changes the definition's controls as
// the handlers do. Exceptions from handlers propagate to the caller.
//
// `pageReady`, when given, is called each time a page is finished, with the pages laid out
// so far (the page-count fields still empty), so that a viewer can show them at once.
ReportDocument RunReport(ReportDefinition &definition, const Recordset &data, const PageReady &pageReady = {});

} // namespace report
