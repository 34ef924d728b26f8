/*
 * Holds the pictures as separate named sprites and registers each in reflect with the charge band
 * it stands for. The struct only carries data, so code that picks a picture has to follow the
 * bounds given there.
 */
#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The 21 battery pictures of the flashlight's charge display, emptiest first. Empty entries show
// no picture.
struct BatterySpritesClass {
    static constexpr const char* kRecordName = "BatterySpritesClass";

    // The lowest band takes in both its ends: a charge of 0 and a charge of 5 both belong to this
    // picture.
    Sprite Battery_0_red;
    // From here on the number in the name is the lower end of the band and is itself left out: a
    // charge of 10 still belongs to Battery_5, while 10.1 belongs to Battery_10.
    Sprite Battery_5;
    Sprite Battery_10;
    Sprite Battery_15;
    Sprite Battery_20;
    Sprite Battery_25;
    Sprite Battery_30;
    Sprite Battery_35;
    Sprite Battery_40;
    Sprite Battery_45;
    Sprite Battery_50;
    Sprite Battery_55;
    Sprite Battery_60;
    Sprite Battery_65;
    Sprite Battery_70;
    Sprite Battery_75;
    Sprite Battery_80;
    Sprite Battery_85;
    Sprite Battery_90;
    Sprite Battery_95;
    Sprite Battery_100;

    // In each call the string and the member pointer must name the same sprite. A swapped pair
    // would still compile, since the members share one type, and would put a picture in the wrong
    // band.
    static void reflect(RecordBuilder<BatterySpritesClass>& r) {
        using B = BatterySpritesClass;
        r.field("Battery_0_red", &B::Battery_0_red, "charge 0..5")
            .field("Battery_5", &B::Battery_5, "charge above 5 up to 10")
            .field("Battery_10", &B::Battery_10, "charge above 10 up to 15")
            .field("Battery_15", &B::Battery_15, "charge above 15 up to 20")
            .field("Battery_20", &B::Battery_20, "charge above 20 up to 25")
            .field("Battery_25", &B::Battery_25, "charge above 25 up to 30")
            .field("Battery_30", &B::Battery_30, "charge above 30 up to 35")
            .field("Battery_35", &B::Battery_35, "charge above 35 up to 40")
            .field("Battery_40", &B::Battery_40, "charge above 40 up to 45")
            .field("Battery_45", &B::Battery_45, "charge above 45 up to 50")
            .field("Battery_50", &B::Battery_50, "charge above 50 up to 55")
            .field("Battery_55", &B::Battery_55, "charge above 55 up to 60")
            .field("Battery_60", &B::Battery_60, "charge above 60 up to 65")
            .field("Battery_65", &B::Battery_65, "charge above 65 up to 70")
            .field("Battery_70", &B::Battery_70, "charge above 70 up to 75")
            .field("Battery_75", &B::Battery_75, "charge above 75 up to 80")
            .field("Battery_80", &B::Battery_80, "charge above 80 up to 85")
            .field("Battery_85", &B::Battery_85, "charge above 85 up to 90")
            .field("Battery_90", &B::Battery_90, "charge above 90 up to 95")
            .field("Battery_95", &B::Battery_95, "charge above 95 up to 100")
            .field("Battery_100", &B::Battery_100, "full charge");
    }
};

} // namespace lantern
