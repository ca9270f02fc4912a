#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/tween/PathType.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Movement along a path: from the start value through every point in order, at an even speed along
// the path (straight segments, or a Catmull-Rom curve through the points), ending exactly on the last
// point. Relative paths offset every point by the start. T is Vector2 or Vector3.
template <class T>
class PathTween : public Tweener<T> {
public:
    PathTween(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, std::vector<T> points,
              double duration, PathType type)
        : Tweener<T>(std::move(getter), std::move(setter), points.empty() ? T{} : points.back(), duration),
          points_(std::move(points)),
          type_(type) {}

    // The polyline walked, once the tween has started (curves already sampled).
    const std::vector<T>& Walked() const { return line_; }

protected:
    bool AcceptsFrom() const override { return false; }
    float TravelDistance() const override { return length_; }

    bool StartupShape() override {
        std::vector<T> pts;
        pts.reserve(points_.size() + 1);
        pts.push_back(this->start_);
        for (const T& p : points_)
            pts.push_back(this->relative_ ? TweenValue<T>::Add(this->start_, p) : p);
        this->end_ = pts.back();
        line_.clear();
        if (type_ == PathType::CatmullRom && pts.size() > 2) {
            // Sample each piece of the curve finely enough that walking the samples at an even pace
            // looks like moving along the curve itself.
            constexpr int kSamples = 16;
            line_.push_back(pts.front());
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const T& p0 = pts[i == 0 ? 0 : i - 1];
                const T& p1 = pts[i];
                const T& p2 = pts[i + 1];
                const T& p3 = pts[std::min(i + 2, pts.size() - 1)];
                for (int s = 1; s <= kSamples; ++s) {
                    float t = static_cast<float>(s) / kSamples;
                    line_.push_back(s == kSamples ? p2 : CatmullRom(p0, p1, p2, p3, t));
                }
            }
        } else {
            line_ = std::move(pts);
        }
        cumulative_.assign(line_.size(), 0.0f);
        for (size_t i = 1; i < line_.size(); ++i)
            cumulative_[i] = cumulative_[i - 1] + TweenValue<T>::Distance(line_[i - 1], line_[i]);
        length_ = cumulative_.back();
        return true;
    }

    T ValueAt(float eased, float raw) const override {
        if (raw >= 1.0f || line_.size() < 2 || length_ <= 0.0f) return this->end_;
        float d = std::clamp(eased, 0.0f, 1.0f) * length_;
        auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
        size_t i = std::min(static_cast<size_t>(it - cumulative_.begin()), line_.size() - 1);
        if (i == 0) return line_.front();
        float seg = cumulative_[i] - cumulative_[i - 1];
        float f = seg > 0.0f ? (d - cumulative_[i - 1]) / seg : 1.0f;
        return TweenValue<T>::Lerp(line_[i - 1], line_[i], f);
    }

private:
    static T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t) {
        float t2 = t * t;
        float t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }

    std::vector<T> points_;
    PathType type_;
    std::vector<T> line_;
    std::vector<float> cumulative_;
    float length_ = 0.0f;
};

}  // namespace engine
