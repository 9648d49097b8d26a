#pragma once
// The plane of the mill table, z = c - (a x + b y) in millimetres.

class CMillCalibrationPlane {
 public:
  double EvalCalPlane(double x, double y) const { return c_ - (b_ * y + a_ * x); }
  bool IsSet() const { return a_ != 0.0 || b_ != 0.0 || c_ != 0.0; }
  void ReadCalPlane(double out[3]) const {
    out[0] = a_;
    out[1] = b_;
    out[2] = c_;
  }
  void UpdateCalPlane(const double in[3]) {
    a_ = in[0];
    b_ = in[1];
    c_ = in[2];
  }

 private:
  double a_ = 0.0;
  double b_ = 0.0;
  double c_ = 0.0;
};
