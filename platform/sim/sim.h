// The host build's platform: every service of platform.h answered by the
// PC model, on one machine state.
#ifndef KEVRO_SIM_H
#define KEVRO_SIM_H

#include <stdint.h>

#include "pc/pc_model.h"

// The machine the viewer runs on from now on, and the image offset of its
// document's first line record.
void sim_attach(pcmodel::PcState* pc, uint16_t document_offset);

#endif
