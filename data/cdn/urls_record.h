#pragma once
// The record of the URL table (one CDN file of the master data, keyed by its
// 64-bit code travelling as "code") is one of the master-data record types.

#include "data/asset/records/catalogue_records.h"
