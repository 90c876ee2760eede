%G0 X0
G1 X1


M30%