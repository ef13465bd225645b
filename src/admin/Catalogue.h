#pragma once

class SchemaCatalogue;

// Every table of every subsystem linked into the administrator's tool.
SchemaCatalogue FullCatalogue();
