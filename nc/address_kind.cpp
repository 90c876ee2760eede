/*
 * Gives each address kind's stored name from a table built once from the UTF-8 names below, and
 * finds a kind from its GBK name.
 */
#include "nc/address_kind.h"

#include "nc/gbk_name_table.h"

namespace nc {
namespace {

// Entry k is the name of kind k; the order must follow the AddressKind codes from kAddrNone to
// kAddrWorkSurface.
constexpr std::array<std::string_view, kAddressKindCount> kUtf8Names = {
    " ",
    "X轴坐标",
    "Y轴坐标",
    "Z轴坐标",
    "圆心X轴坐标",
    "圆心Y轴坐标",
    "圆心Z轴坐标",
    "圆半径",
    "R面的坐标",
    "孔底坐标",
    "第四轴角度",
    "第五轴角度",
    "刀具进给",
    "刀具编号",
    "刀具半径补偿号",
    "刀具长度补偿号",
    "程序行号",
    "主轴转速",
    "坐标系变换参考中心X轴",
    "坐标系变换参考中心Y轴",
    "坐标系变换参考中心Z轴",
    "坐标系平移X轴偏移",
    "坐标系平移Y轴偏移",
    "坐标系平移Z轴偏移",
    "坐标系A轴旋转角度",
    "坐标系B轴旋转角度",
    "坐标系C轴旋转角度",
    "坐标系平面旋转角度",
    "坐标系缩放X轴比例",
    "坐标系缩放Y轴比例",
    "坐标系缩放Z轴比例",
    "坐标系缩放比例",
    "坐标系镜像轴X",
    "坐标系镜像轴Y",
    "坐标系镜像轴Z",
    "圆弧运动方向顺时针",
    "圆弧运动方向逆时针",
    "工件表面坐标",
};

const detail::GbkNameTable<kAddressKindCount>& names()
{
    // Built on the first call; the static's initialisation runs once, even if threads reach it
    // together.
    static const detail::GbkNameTable<kAddressKindCount> table(kUtf8Names);
    return table;
}

}  // namespace

std::string_view AddressKindName(int kind) { return names().at(kind); }

int FindAddressKind(std::string_view gbkName) { return names().find(gbkName); }

}  // namespace nc
