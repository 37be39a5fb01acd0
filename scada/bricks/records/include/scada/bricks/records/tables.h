// Every name table of the page format, each built once on first use (from the GUI thread)
// and kept for the life of the process, and the value readers that turn a property value
// (a name or a number) into a code with each table's own rule for numbers out of range.
#pragma once
#include <cstdint>

#include "scada/bricks/records/enum_table.h"

class YUB_IX;

namespace scadaEnum {

const scadaEnumTable& arrowTypes();
const scadaEnumTable& bgnTypes();
const scadaEnumTable& fillStyles();
const scadaEnumTable& imageFillStyles();
const scadaEnumTable& borderShapes();
const scadaEnumTable& edgeTypes();
const scadaEnumTable& edgeFlags();
const scadaEnumTable& penStyles();
const scadaEnumTable& staticTypes();
const scadaEnumTable& dfcTypes();
const scadaEnumTable& dfcStates();

const scadaStyleTable& buttonStyles();
const scadaStyleTable& comboBoxStyles();
const scadaStyleTable& editStyles();
const scadaStyleTable& editExStyles();
const scadaStyleTable& listBoxStyles();
const scadaStyleTable& staticStyles();

// Readers: a text is looked up by name (an unknown name gives the table's default code);
// any other value is read as an int.
// Numbers 0 to 35 are taken, others give 0; an unknown name gives -1 (drawn as nothing).
int32_t arrowTypeOf(const YUB_IX& value);
// Numbers 0 to 3, others and failed reads give 0 (none).
int32_t bgnTypeOf(const YUB_IX& value);
// Numbers 0 to 6, others and failed reads give 0.
int32_t fillStyleOf(const YUB_IX& value);
int32_t imageFillStyleOf(const YUB_IX& value);
// Numbers 0 to 20, others and failed reads give 0 (none).
int32_t borderShapeOf(const YUB_IX& value);
// Any int taken unchanged (the Windows values), a failed read gives 0.
int32_t edgeTypeOf(const YUB_IX& value);
int32_t edgeFlagsOf(const YUB_IX& value);
int32_t penStyleOf(const YUB_IX& value);
int32_t staticTypeOf(const YUB_IX& value);
// DrawFrameControl type: unknown name or unreadable number 4 (DFC_BUTTON).
int32_t dfcTypeOf(const YUB_IX& value);
// DrawFrameControl state: unknown name 4, unreadable non-text 16 (DFCS_BUTTONPUSH).
int32_t dfcStateOf(const YUB_IX& value);

}  // namespace scadaEnum
