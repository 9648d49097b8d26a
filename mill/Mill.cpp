#include "mill/Mill.h"

#include "mill/CutOrientation.h"
#include "mill/MillData.h"

CMill::CMill() : CMill(new CMillHardware(new CMillCircuitBoard(0x308), true), true) {}

CMill::CMill(CMillHardware* hardware, bool ownsHardware)
    : m_hardware(hardware), m_ownsHardware(ownsHardware) {}

CMill::~CMill() {
  if (m_ownsHardware) delete m_hardware;
  delete m_footBuilder;
  delete m_cutOrientation;
  delete m_grid;
}

void CMill::SetHardware(CMillHardware* hardware, bool ownsHardware) {
  if (hardware != m_hardware && m_ownsHardware && m_hardware != nullptr) m_retiredHardware.emplace_back(m_hardware);
  m_hardware = hardware;
  m_ownsHardware = ownsHardware;
}

void CMill::SetFootBuilder(CFootBuilder* builder) {
  if (builder == m_footBuilder) return;
  delete m_footBuilder;
  m_footBuilder = builder;
}

CFootBuilder* CMill::StealFootBuilder() {
  CFootBuilder* builder = m_footBuilder;
  m_footBuilder = nullptr;
  return builder;
}

void CMill::SetCutOrientation(CCutOrientation* orientation) {
  if (orientation == nullptr || orientation == m_cutOrientation) return;
  delete m_cutOrientation;
  m_cutOrientation = orientation;
  m_cutOrientation->Preprocess(this);
}

void CMill::SetExpandedData(CMillData* grid) {
  if (grid == m_grid) return;
  delete m_grid;
  m_grid = grid;
}

double CMill::GetXWidth() const { return m_hardware != nullptr ? m_hardware->GetXWidth() : 0.0; }

short CMill::GetWhichOrigin() const {
  if (m_footBuilder != nullptr && m_footBuilder->GetLeftRight() == 1 && m_hardware != nullptr &&
      m_hardware->HasRightFootReversed()) {
    return 2;
  }
  return 1;
}

void CMill::GetCurrentOrigin(CLongPoint3d& origin) const {
  if (m_cutOrientation != nullptr) m_cutOrientation->AdjustOriginSteps(GetWhichOrigin(), origin);
}

void CMill::GetOrigin(short which, CDoublePoint3d& origin) const {
  CLongPoint3d steps;
  if (m_cutOrientation != nullptr) m_cutOrientation->AdjustOriginSteps(which, steps);
  origin = CDoublePoint3d{};
  if (m_hardware == nullptr) return;
  auto per = [](std::int32_t value, double stepsPerMM) { return stepsPerMM != 0.0 ? value / stepsPerMM : 0.0; };
  origin.x = per(steps.x, m_hardware->DeltaXStepSize());
  origin.y = per(steps.y, m_hardware->DeltaYStepSize());
  origin.z = per(steps.z, m_hardware->DeltaZStepSize());
}
