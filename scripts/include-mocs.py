#!/usr/bin/env python3
"""Appends `#include "moc_X.cpp"` to X.cpp for every header X.h with Q_OBJECT/Q_GADGET that has a
sibling source file, so the meta-object code compiles inside the library's unity batches."""
import os,re,sys
roots=sys.argv[1:] or ["src", "devserver"]
pat=re.compile(r'^\s*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)\b',re.M)
changed=0
for root in roots:
    for d,_,files in os.walk(root):
        for f in files:
            if not f.endswith('.h'): continue
            h=os.path.join(d,f)
            if not pat.search(open(h,encoding='utf-8').read()): continue
            c=h[:-2]+'.cpp'
            if not os.path.exists(c): continue
            base=f[:-2]
            src=open(c,encoding='utf-8').read()
            inc=f'#include "moc_{base}.cpp"'
            if inc in src: continue
            if not src.endswith('\n'): src+='\n'
            src+='\n'+inc+'\n'
            open(c,'w',encoding='utf-8').write(src); changed+=1
print('changed',changed)
